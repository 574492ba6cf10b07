// The small components of heroes and enemies: KoCharacter's tint and right-hand weapon, the
// enemies' random idle, and KoMeshOptimization's switch-on at first sight.
#include "game/gameplay/ko_character.h"

#include <set>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/application/random.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/scene/template.h"
#include "game/gameplay/ko_enemy_animation.h"
#include "game/gameplay/ko_mesh_optimization.h"
#include "support/engine_fixture.h"

namespace {

using engine::SceneObject;

// Builds small heroes and enemies out of painted boxes and checks what their components do when
// started, tinted, armed or seen. Painted gives every part a material of its own, so parts do not
// share paint unless a test arranges it. Heroes come from a template and start up in the first
// frame run, so calls made before that frame check what is kept for start-up, and later ones act
// on renderers already collected. Visibility is reported by hand, which spares the tests a camera.
engine::MeshRenderer* Painted(const char* name, engine::Transform& parent, engine::Color color) {
  auto* o = SceneObject::Create(name);
  o->GetTransform().SetParent(&parent, false);
  o->AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::Box();
  auto* r = o->AddComponent<engine::MeshRenderer>();
  auto m = std::make_shared<engine::Material>("Paint");
  m->SetBaseColor(color);
  r->SetSharedMaterial(m);
  return r;
}

class KoCharacterTest : public testing_support::EngineFixture {
 protected:
  // A hero of two painted parts and a hand, built by a template as the game's are.
  KoCharacter* MakeHero(bool customAnimation = false) {
    engine::Template hero("Hero", [customAnimation](SceneObject& root) {
      Painted("Body", root.GetTransform(), {0.2f, 0.4f, 0.9f, 1});
      auto* arm = Painted("RightArm", root.GetTransform(), {0.2f, 0.4f, 0.9f, 1});
      // The hand is only an anchor and has no renderer, so a bare hero has two: body and arm.
      auto* hand = SceneObject::Create("RightHand");
      hand->GetTransform().SetParent(&arm->GetTransform(), false);
      root.AddComponent<engine::Animator>();
      auto* c = root.AddComponent<KoCharacter>();
      c->rightHandEquipAnchor = &hand->GetTransform();
      c->customAnimationOnStart = customAnimation;
    });
    return engine::Instantiate(hero)->GetComponent<KoCharacter>();
  }
  const engine::Template sword{"Weapon_Sword", [](SceneObject& root) {
                                 Painted("Blade", root.GetTransform(), {1, 1, 1, 1});
                               }};
  const engine::Template axe{"Weapon_Axe", [](SceneObject& root) {
                               Painted("Bit", root.GetTransform(), {1, 1, 1, 1});
                             }};
};

TEST_F(KoCharacterTest, StartUpCollectsTheRenderersAndANotOwnedHeroTurnsWhiteWhenBought) {
  KoCharacter* c = MakeHero();
  c->EquipRightHand(sword);  // before start-up: its renderer is collected too
  c->SetColor(false);        // before start-up: applied when the renderers are known
  RunFrame();
  // Body, right arm and the sword's blade: 2 + 1.
  ASSERT_EQ(c->renderers.size(), 3u);
  for (const auto& r : c->renderers) {
    engine::Color dark = r->SharedMaterial()->BaseColor();
    EXPECT_FLOAT_EQ(dark.r, 0.05f);
    // An alpha of 5 belongs to the dark tint and must not make the material transparent.
    EXPECT_FLOAT_EQ(dark.a, 5.f);
    EXPECT_FALSE(r->SharedMaterial()->IsTransparent());
  }
  c->SetColor(true);
  for (const auto& r : c->renderers) {
    engine::Color white = r->SharedMaterial()->BaseColor();
    EXPECT_EQ(white.r, 1.f);
    EXPECT_EQ(white.g, 1.f);
    EXPECT_EQ(white.b, 1.f);
    // Buying replaces the whole colour, so the alpha comes back from 5 to 1 as well.
    EXPECT_EQ(white.a, 1.f);
  }
  EXPECT_TRUE(c->heroAvailable);
}

TEST_F(KoCharacterTest, TintingOneHeroLeavesTheSharedPaintAlone) {
  KoCharacter* a = MakeHero();
  RunFrame();
  auto shared = std::make_shared<engine::Material>("Shared");
  shared->SetBaseColor({0.3f, 0.3f, 0.3f, 1});
  engine::Transform* body = a->GetTransform().Find("Body");
  // Put on after start-up, so the tint meets a renderer it already knows holding a material that
  // other objects could be using.
  body->GetSceneObject().GetComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
  a->SetColor(false);
  // The dark tint has a red of 0.05, so an unchanged 0.3 shows that it was not written into the
  // shared material.
  EXPECT_FLOAT_EQ(shared->BaseColor().r, 0.3f);
}

TEST_F(KoCharacterTest, EquippingASecondWeaponDestroysTheFirst) {
  KoCharacter* c = MakeHero();
  c->EquipRightHand(sword);
  // A Ref tests false once its object is destroyed, which is how the end of the first weapon is
  // noticed below.
  engine::Ref<SceneObject> first = c->currentPlayerWeapon;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetTransform().Parent(), c->rightHandEquipAnchor.Get());
  EXPECT_EQ(first->Name(), "Weapon_Sword");

  c->EquipRightHand(axe);
  // Destruction is not complete until the frame has run, so the old weapon can still be read here
  // and has to be inactive to be out of view.
  EXPECT_FALSE(first->ActiveSelf()) << "out of view at once";
  RunFrame();
  EXPECT_FALSE(first);
  ASSERT_TRUE(c->currentPlayerWeapon);
  EXPECT_EQ(c->currentPlayerWeapon->Name(), "Weapon_Axe");
  // The old weapon must also have left the anchor, or there would be two children.
  EXPECT_EQ(c->rightHandEquipAnchor->ChildCount(), 1);
}

TEST_F(KoCharacterTest, TheCustomIdleIsWrittenAtStartOnlyWhenAsked) {
  KoCharacter* plain = MakeHero(false);
  KoCharacter* custom = MakeHero(true);
  custom->customAnimationInt = 8;  // set after instantiation, as the lobby does
  RunFrame();
  // The parameter must be absent, not merely 0, because 0 is itself one of the idles.
  EXPECT_FALSE(plain->GetComponent<engine::Animator>()->HasParameter(KoCharacter::AnimationINT()));
  EXPECT_EQ(custom->GetComponent<engine::Animator>()->GetInteger("Animation_int"), 8);
}

TEST_F(KoCharacterTest, EnemiesPickEachOfTheTenIdlesAtRandom) {
  // A fixed seed makes the draws repeatable. With 200 even draws from ten values, the chance of
  // missing one is below one in a hundred million.
  engine::Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    auto* o = SceneObject::Create("Enemy");
    // Kept inactive while it is built, so the animator is assigned before the component wakes. The
    // idle is then read without running a frame.
    o->SetActive(false);
    auto* anim = o->AddComponent<engine::Animator>();
    o->AddComponent<KoEnemyAnimation>()->animator = anim;
    o->SetActive(true);
    int v = anim->GetInteger("Animation_int");
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 9);
    seen.insert(v);
  }
  // Every value lies in 0 to 9, so ten different ones means that each idle came up.
  EXPECT_EQ(seen.size(), 10u);
}

TEST_F(KoCharacterTest, AMeshOptimizedEnemyWakesWhenFirstSeenAndStaysAwake) {
  auto* enemy = SceneObject::Create("Enemy");
  auto* collider = enemy->AddComponent<engine::BoxCollider>();
  auto* anim = enemy->AddComponent<engine::Animator>();
  engine::MeshRenderer* body = Painted("Body", enemy->GetTransform(), {1, 1, 1, 1});
  auto* optimization = body->GetSceneObject().AddComponent<KoMeshOptimization>();
  optimization->animator = anim;
  // The collider is assigned after the object exists, as a level builder does.
  optimization->boxCollider = collider;
  RunFrames(3);
  EXPECT_FALSE(anim->Enabled());
  EXPECT_FALSE(collider->Enabled()) << "never seen: the hero passes through";

  body->UpdateVisibility(true);
  EXPECT_TRUE(anim->Enabled());
  EXPECT_TRUE(collider->Enabled());
  // Going out of sight must not switch anything off again: the wake-up works one way.
  body->UpdateVisibility(false);
  RunFrames(2);
  EXPECT_TRUE(anim->Enabled());
  EXPECT_TRUE(collider->Enabled());
}

TEST_F(KoCharacterTest, WithoutAColliderOnlyTheAnimatorIsSwitched) {
  auto* enemy = SceneObject::Create("Enemy");
  auto* anim = enemy->AddComponent<engine::Animator>();
  engine::MeshRenderer* body = Painted("Body", enemy->GetTransform(), {1, 1, 1, 1});
  // Inactive while the component is added, so its animator is set before it wakes. The collider
  // stays unassigned, and no frame is run: activation alone has to switch the animator off.
  body->GetSceneObject().SetActive(false);
  body->GetSceneObject().AddComponent<KoMeshOptimization>()->animator = anim;
  body->GetSceneObject().SetActive(true);
  EXPECT_FALSE(anim->Enabled());
  body->UpdateVisibility(true);
  EXPECT_TRUE(anim->Enabled());
}

}  // namespace
