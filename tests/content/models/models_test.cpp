// The model templates as the game uses them: every name items.json gives is registered, heroes carry
// their animator and character component with a posable body, the broken skeleton and the
// shattered barrier come apart into loose pieces.
#include "content/models/models.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/template.h"
#include "game/gameplay/ko_character.h"
#include "game/gameplay/ko_enemy_animation.h"
#include "game/gameplay/ko_mesh_optimization.h"
#include "support/engine_fixture.h"

namespace {

using engine::SceneObject;

// Each test starts with the templates registered, so Make can turn a name into a live object in
// the fixture's engine.
class ModelsTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override { content::RegisterModelTemplates(); }
  // A name without a template is recorded as a failure and gives null. ADD_FAILURE is used because
  // the ASSERT macros only work in functions that return void.
  static SceneObject* Make(std::string_view name) {
    auto t = engine::Resources::FindTemplate(std::string(name));
    if (!t) ADD_FAILURE() << "no template " << name;
    return t ? engine::Instantiate(*t) : nullptr;
  }
};

TEST_F(ModelsTest, EveryHeroAndWeaponPrefabOfTheItemTableIsATemplate) {
  std::ifstream file(engine::Resources::ContentRoot() / "items.json");
  nlohmann::json items = nlohmann::json::parse(file);
  int checked = 0;
  for (const char* table : {"heroes", "weapons"})
    for (const auto& item : items[table]) {
      EXPECT_TRUE(engine::Resources::FindTemplate(item["prefab"].get<std::string>())) << item["prefab"];
      ++checked;
    }
  // Guards against passing on nothing: a table missing from the file would simply give the loop no
  // items. The 12 is heroes and weapons together, so adding an item to either table means changing
  // it.
  EXPECT_EQ(checked, 12);
}

TEST_F(ModelsTest, HeroesArePosableAndHoldTheSwordInTheRightHand) {
  for (std::string_view name : content::kHeroTemplates) {
    SceneObject* hero = Make(name);
    ASSERT_TRUE(hero);
    auto* anim = hero->GetComponent<engine::Animator>();
    auto* character = hero->GetComponent<KoCharacter>();
    ASSERT_TRUE(anim && character) << name;
    anim->Advance(0.f);
    for (const char* part : {"Body", "Head", "LeftArm", "RightArm", "LeftLeg", "RightLeg", "RightHand"})
      EXPECT_TRUE(anim->Part(part)) << name << " lacks " << part;
    ASSERT_TRUE(character->currentPlayerWeapon) << name;
    // Parent() is the immediate parent, so a grouping node between the hand and the weapon would
    // fail here.
    EXPECT_EQ(character->currentPlayerWeapon->GetTransform().Parent(), anim->Part("RightHand"));
    EXPECT_EQ(character->rightHandEquipAnchor.Get(), anim->Part("RightHand"));
    // About 1 wide and 2 tall, feet on the ground.
    engine::Bounds b = hero->GetComponentsInChildren<engine::Renderer>()[0]->WorldBounds();
    // The box is seeded from a real renderer, so no default box at the origin can stretch it;
    // meeting that renderer again in the loop changes nothing.
    for (auto* r : hero->GetComponentsInChildren<engine::Renderer>()) b.Encapsulate(r->WorldBounds());
    EXPECT_NEAR(b.Min().y, 0.f, 0.05f) << name;
    // The box takes in child renderers as well, so a sword held above the head counts towards
    // these limits.
    EXPECT_GT(b.Max().y, 2.f) << name;
    EXPECT_LT(b.Max().y, 3.f) << name;
  }
}

TEST_F(ModelsTest, TheIntactSkeletonIdlesAndSleepsUntilSeen) {
  SceneObject* skeleton = Make(content::kSkeletonEnemyTemplate);
  auto* idle = skeleton->GetComponent<KoEnemyAnimation>();
  ASSERT_TRUE(idle && idle->animator);
  // The test accepts any of the ten variants 0 to 9 and pins none, so the template is free to
  // choose.
  int variant = idle->animator->GetInteger("Animation_int");
  EXPECT_GE(variant, 0);
  EXPECT_LE(variant, 9);
  EXPECT_FALSE(idle->animator->Enabled());
  auto* sleep = skeleton->GetComponentInChildren<KoMeshOptimization>();
  ASSERT_TRUE(sleep);
  // Were these two different animators, being seen would act on one while the idle variant was set
  // on the other.
  EXPECT_EQ(sleep->animator.Get(), idle->animator.Get());
  EXPECT_TRUE(sleep->GetComponent<engine::Renderer>()) << "it must sit on a renderer to hear it is seen";
  // Facing the oncoming hero (-z): the skull's sockets are on its -z side.
  engine::Transform* head = idle->animator->Part("Head");
  // With the head at z = 0, the socket has to be at a negative z; a skeleton turned half round
  // would put it at a positive one and fail.
  EXPECT_LT(head->Find("LeftSocket")->Position().z, head->Position().z);
}

TEST_F(ModelsTest, BrokenModelsAreInactiveLoosePieces) {
  struct Case {
    std::string_view name;
    // A lower bound, so a model may gain pieces without breaking the test.
    int minimumPieces;
  };
  for (const Case& c :
       {Case{content::kSkeletonEnemyBrokenTemplate, 9}, Case{content::kBarrierShatteredTemplate, 8}}) {
    SceneObject* broken = Make(c.name);
    EXPECT_FALSE(broken->ActiveSelf()) << c.name;
    int pieces = 0;
    // Only direct children are visited, and each needs its own body and collider: a grouping node
    // or a bare decoration placed right under the root fails.
    for (engine::Transform* piece : broken->GetTransform().Children()) {
      EXPECT_TRUE(piece->GetSceneObject().GetComponent<engine::RigidBody>())
          << c.name << ": " << piece->GetSceneObject().Name();
      EXPECT_TRUE(piece->GetSceneObject().GetComponent<engine::BoxCollider>()) << c.name;
      ++pieces;
    }
    EXPECT_GE(pieces, c.minimumPieces) << c.name;
  }
}

TEST_F(ModelsTest, TheBrokenSkeletonStandsWhereTheIntactOneStood) {
  SceneObject* intact = Make(content::kSkeletonEnemyTemplate);
  SceneObject* broken = Make(content::kSkeletonEnemyBrokenTemplate);
  for (const char* part : {"Head", "Body", "LeftLeg", "RightArm"}) {
    // The intact part is looked up through the animator and the broken one as a child of the root,
    // so both models must use the same part names. Neither object is moved after Make, which lets
    // the positions be compared directly.
    glm::vec3 whole = intact->GetComponentInChildren<engine::Animator>()->Part(part)->Position();
    glm::vec3 piece = broken->GetTransform().Find(part)->Position();
    EXPECT_LT(glm::length(whole - piece), 1e-3f) << part;
  }
}

TEST_F(ModelsTest, BarriersTakeTheirWidth) {
  // 3.5 catches a barrier built from whole-unit sections: a width of 3 or 4 would be off by 0.5,
  // far beyond the 0.01 allowed.
  for (float width : {2.f, 3.5f, 5.f}) {
    auto* root = SceneObject::Create("Barrier");
    content::BuildBarrier(*root, width, false);
    engine::Bounds b = root->GetComponentsInChildren<engine::Renderer>()[0]->WorldBounds();
    for (auto* r : root->GetComponentsInChildren<engine::Renderer>()) b.Encapsulate(r->WorldBounds());
    EXPECT_NEAR(b.Size().x, width, 0.01f);
    EXPECT_NEAR(b.Min().y, 0.f, 0.01f);
    EXPECT_TRUE(root->GetTransform().Find("BarrierMain"));
  }
}

}  // namespace
