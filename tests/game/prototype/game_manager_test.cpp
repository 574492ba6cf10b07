// The prototype's level manager: its panels and score, the prefs store's level and score, and
// which scene next() / loadscene() open.
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/save/prefs_store.h"
#include "engine/ui/text.h"
#include "game/prototype/cam_controller.h"
#include "game/prototype/collectables.h"
#include "game/prototype/player.h"
#include "game/prototype/qo_vorrin_character_controller.h"
#include "game/prototype/water_controller.h"
#include "prototype_fixture.h"

namespace {

using engine::PrefsStore;
using prototype_testing::PrototypeFixture;

// Adds nothing to the shared fixture. It gives the manager, finish, carried item and water tests a
// suite of their own.
class PrototypeManager : public PrototypeFixture {};

TEST_F(PrototypeManager, StartWinScoreAndShopMessage) {
  // The level and score are stored before the manager exists, because it reads them as it starts
  // up.
  PrefsStore::SetInt("current_level", 2);
  PrefsStore::SetInt("current_score", 40);
  GameManager& manager = MakeManager();
  auto* level = engine::SceneObject::Create("LevelText")->AddComponent<engine::Text>();
  auto* score = engine::SceneObject::Create("ScoreText")->AddComponent<engine::Text>();
  manager.sceneIndex = level;
  manager.scoreText = score;
  RunFrame();
  EXPECT_EQ(level->text, "Level : 2");
  EXPECT_EQ(manager.OldScore(), 40);

  manager.gameStart();
  EXPECT_FALSE(manager.idlePanel->ActiveSelf());
  // The state is static in both controllers, and one gameStart() call has to switch both.
  EXPECT_EQ(CharactereController::state, gameState::playing);
  EXPECT_EQ(QoVorrinCharacterController::state, gameState::playing);

  // Each call adds 5, so two show "10". The text counts this round only and leaves out the stored
  // 40.
  manager.increementMoney();
  manager.increementMoney();
  EXPECT_EQ(score->text, "10");
  manager.gameWin();
  EXPECT_TRUE(manager.winPanel->ActiveSelf());
  // Winning adds the round to the stored score: 40 + 10 = 50.
  EXPECT_EQ(PrefsStore::GetInt("current_score"), 50);
  manager.addLevel();
  EXPECT_EQ(PrefsStore::GetInt("current_level"), 3);

  manager.goShopping();
  // The message is still up after 0.9 seconds and gone by 1.1, so it hides itself about a second
  // after the call.
  EXPECT_TRUE(manager.shopMessage->ActiveSelf());
  RunSeconds(0.9);
  EXPECT_TRUE(manager.shopMessage->ActiveSelf());
  RunSeconds(0.2);
  EXPECT_FALSE(manager.shopMessage->ActiveSelf());

  manager.gameloose();
  // The in-game panel goes at once, while the losing panel follows after a short delay that is
  // over by 0.25 seconds.
  EXPECT_FALSE(manager.ingame->ActiveSelf());
  EXPECT_FALSE(manager.loosePanel->ActiveSelf());
  RunSeconds(0.25);
  EXPECT_TRUE(manager.loosePanel->ActiveSelf());
}

TEST_F(PrototypeManager, HeroModelAtTheFinishWinsAndMovesTheLevelOn) {
  GameManager& manager = MakeManager();
  CharactereController& hero = MakeHero();
  auto* model = engine::SceneObject::Create("Model");
  model->GetTransform().SetParent(&hero.GetTransform(), false);
  model->AddComponent<engine::SphereCollider>()->SetTrigger(true);
  auto* p = model->AddComponent<player>();
  // The model shares the hero's animator, which is why the dance can be checked on the hero below.
  p->anim = hero.anim;
  auto* finish = engine::SceneObject::Create("FinishLine");
  finish->SetTag("Finish");
  finish->GetTransform().SetPosition({20.f, 0.f, 0.f});
  finish->AddComponent<engine::SphereCollider>()->SetRadius(1.f);
  RunFrame();
  manager.gameStart();
  PlaceHero(hero, 20.f);
  ASSERT_TRUE(RunUntil([&] { return manager.winPanel->ActiveSelf(); }, 10));
  EXPECT_EQ(CharactereController::state, gameState::stop);
  EXPECT_TRUE(hero.anim->GetBool("Dance"));
  EXPECT_TRUE(CamController::Instance()->canTurn);
  // The test stores no level of its own, so reaching the finish must have written this 1.
  EXPECT_EQ(PrefsStore::GetInt("current_level"), 1);
}

TEST_F(PrototypeManager, CarriedItemsFallOffAtWallsSinkInWaterAndGoAtTheFinish) {
  CharactereController& hero = MakeHero();
  MakeManager();
  auto carried = [&](const char* name, float up) {
    auto* o = engine::SceneObject::Create(name);
    o->GetTransform().SetParent(&hero.GetTransform(), false);
    o->GetTransform().SetLocalPosition({0.f, up, 0.f});
    o->AddComponent<engine::SphereCollider>()->SetTrigger(true);
    o->AddComponent<Collectables>();
    // A Ref tests false once its object is destroyed, so the checks at the end can ask whether an
    // item still exists. A raw pointer would dangle.
    return engine::Ref<engine::SceneObject>(o);
  };
  // All three ride at the same spot, 3 units above the hero, so one wall at that height knocks
  // them all off.
  auto knocked = carried("Knocked", 3.f), soaked = carried("Soaked", 3.f), handed = carried("Handed", 3.f);
  auto prop = [](const char* tag, float x) {
    auto* o = engine::SceneObject::Create(tag);
    o->SetTag(tag);
    o->GetTransform().SetPosition({x, 3.f, 0.f});
    o->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    return o;
  };
  prop("Barriere", 10.f);
  RunFrame();
  PlaceHero(hero, 10.f);
  RunFrames(2);
  // Every carried item met the wall; each one is then moved on to its own test.
  for (const auto& item : {knocked, soaked, handed}) EXPECT_EQ(item->GetTransform().Parent(), nullptr);
  // These props stand 20 and 40 units beyond the wall, so each moved item touches just the one
  // meant for it.
  prop("water", 30.f);
  prop("Finish", 50.f);
  soaked->GetTransform().SetPosition({30.f, 3.f, 0.f});
  handed->GetTransform().SetPosition({50.f, 3.f, 0.f});
  // Free items have no body: a kinematic one lets them meet the static props.
  for (const auto& item : {soaked, handed}) item->AddComponent<engine::RigidBody>()->SetKinematic(true);
  RunFrames(2);
  // Water only deactivates the item, so it can still be reached through its Ref.
  EXPECT_FALSE(soaked->ActiveSelf());
  // The finish removes its item after a delay: it outlives the first two frames and is gone 0.25
  // seconds later.
  EXPECT_TRUE(handed);
  RunSeconds(0.25);
  EXPECT_FALSE(handed);
  EXPECT_TRUE(knocked);
}

TEST_F(PrototypeManager, WaterWavesFollowTheNoiseAndTheColliderFollowsTheWaves) {
  auto* water = engine::SceneObject::Create("Water");
  // A box of zero height starts with its vertices at y = 0, which makes any change to the source
  // mesh easy to spot at the end.
  auto flat = engine::Primitives::Box({4.f, 0.f, 4.f});
  water->AddComponent<engine::MeshFilter>()->mesh = flat;
  auto* waves = water->AddComponent<WaterController>();
  waves->shakeSpeed = 2.f;
  RunFrames(30);
  const auto& mesh = *water->GetComponent<engine::MeshFilter>()->mesh;
  EXPECT_NE(&mesh, flat.get());  // the surface has its own copy
  // Read right after the last frame, this is the time that frame's waves were built from. Running
  // another frame first would break the comparison.
  const float now = engine::Time::time();
  ASSERT_EQ(mesh.VertexCount(), flat->VertexCount());
  for (int i = 0; i < mesh.VertexCount(); ++i) {
    const auto& v = mesh.Vertices()[static_cast<std::size_t>(i)];
    // The height depends on the vertex's index, the time and the shake speed, not on where the
    // vertex lies.
    EXPECT_FLOAT_EQ(v.y, WaterController::WaveHeight(i, now, 2.f)) << i;
    EXPECT_FLOAT_EQ(v.x, flat->Vertices()[static_cast<std::size_t>(i)].x) << i;
  }
  // The test adds no mesh collider, so the controller must have made this one.
  auto* collider = water->GetComponent<engine::MeshCollider>();
  ASSERT_NE(collider, nullptr);
  EXPECT_EQ(collider->Vertices(), mesh.Vertices());
  // The source mesh may be shared with other objects, so the waves must leave it flat.
  EXPECT_EQ(flat->Vertices()[0].y, 0.f);
}

// ---- which level opens next

class PrototypeLoadScene : public PrototypeFixture {
 protected:
  // Registers empty scenes, since only the name of the one that opens matters.
  PrototypeLoadScene()
      : PrototypeFixture([](engine::Engine& e) {
          e.RegisterScene("Boot", 0, [](engine::Scene) {});
          // A level's scene is named by its number but sits one index higher, as "5" does at 6.
          // Opening by index instead of by name would therefore give the wrong scene.
          e.RegisterScene("0", 1, [](engine::Scene) {});
          e.RegisterScene("1", 2, [](engine::Scene) {});
          e.RegisterScene("5", 6, [](engine::Scene) {});
          // Indices 30 and 31 lie on either side of the last level.
          e.RegisterScene("Level30", 30, [](engine::Scene) {});
          e.RegisterScene("Level31", 31, [](engine::Scene) {});
        }) {}

  // Opens `scene` alone, then calls loadscene() from a manager placed in it.
  std::string LoadFrom(const std::string& scene, int storedLevel) {
    engine::Scenes::LoadAsync(scene, engine::LoadMode::Single);
    // The load is asynchronous. Without these frames the manager would be created in the scene
    // that was open before.
    RunFrames(2);
    EXPECT_EQ(engine::Scenes::GetActive().Name(), scene);
    // Must come before loadscene(), which picks its scene from this value.
    PrefsStore::SetInt("current_level", storedLevel);
    MakeManager().loadscene();
    RunFrames(2);
    return engine::Scenes::GetActive().Name();
  }
};

// Holds the level stored before and after the call, because starting over must also reset the
// store and not just open "0".
struct LoadCase {
  std::string from;
  int stored;
  std::string opens;
  int storedAfter;
};

TEST_F(PrototypeLoadScene, OpensTheStoredLevelOrStartsOverPastTheLast) {
  const LoadCase cases[] = {
      {"0", 1, "1", 1},
      {"Level30", 5, "5", 5},  // index 30 is still a level
      {"Level31", 5, "0", 0},  // past the last: store 0 and open "0"
      {"1", 9, "0", 0},        // a level number without a scene starts over too
  };
  // The cases share one engine, but each loads its own starting scene and stores its own level, so
  // their order does not matter.
  for (const auto& c : cases) {
    EXPECT_EQ(LoadFrom(c.from, c.stored), c.opens) << "from " << c.from;
    EXPECT_EQ(PrefsStore::GetInt("current_level"), c.storedAfter) << "from " << c.from;
  }
  Log().Clear();
  engine::Scenes::LoadAsync("5", engine::LoadMode::Single);
  RunFrames(2);
  // The last case left 0 in the store, yet "5" must open again: retry() goes by the active scene,
  // not by the stored level.
  MakeManager().retry();
  RunFrames(2);
  EXPECT_EQ(engine::Scenes::GetActive().Name(), "5");
  // The reload replaces the scene and does not add a second copy beside it.
  EXPECT_EQ(engine::Scenes::Count(), 1);
}

}  // namespace
