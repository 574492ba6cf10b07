// The running hero in the real game and the real rig ("PlayerWithCamera"), headless: the combo
// table row by row, boosts and shields adding up, the hit pose's timing, and barriers met with
// and without a shield, in and outside play.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/virtual_camera.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/application/haptics.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/gameplay/ko_barrier.h"
#include "game/gameplay/ko_buff.h"
#include "game/gameplay/ko_player_controller.h"
#include "game/gameplay/ko_player_move.h"
#include "tests/game/economy/balance_folder.h"
#include "tests/game/flow/game_flow_fixture.h"

namespace {

using testing_support::GameFlowFixture;
using State = GameControllerState;

class KoPlayerControllerTest : public GameFlowFixture {
 protected:
  // Into play on the second level (no tutorial hints), the hero running.
  void Play() {
    StartToLobby();
    PlayFromLobby();
    ASSERT_NE(Hero(), nullptr);
  }
  static KoPlayerController* Hero() { return Controller()->InGamePlayerController(); }
  static std::string Alert() { return KO::Scripts::Ui::KoUi::Instance()->levelAlertText->text; }
  // An enemy off the track paying exactly `gold`.
  static QoExplosiveItem* Enemy(int gold) {
    auto* o = engine::SceneObject::Create("Enemy");
    o->SetTag("Enemy");
    o->GetTransform().SetPosition({100.f, 0.f, 0.f});
    auto* enemy = o->AddComponent<QoExplosiveItem>();
    enemy->collider = o->AddComponent<engine::BoxCollider>();
    enemy->lootNumberMin = enemy->lootNumberMax = gold;
    return enemy;
  }
  static int WeaponPose() { return Hero()->anim->GetInteger("WeaponType_int"); }
};

TEST_F(KoPlayerControllerTest, EachKillOfACombaAppliesItsRow) {
  Play();
  KoPlayerController* hero = Hero();
  ASSERT_TRUE(hero->psMoveParticle);
  ASSERT_EQ(hero->psSystem.size(), 7u);
  struct Row {
    float speed;
    const char* text;
    float bonus;
    float trailRate, trailSpeed;
    const char* haptic;  // null: none
  };
  const std::vector<Row> rows = {
      {20, "", 0.f, 10, 1, nullptr},            // 1
      {20, "", 0.f, 10, 1, nullptr},            // 2
      {22, "Combo X2", 0.2f, 10, 1, "light"},   // 3
      {24, "Combo X3", 0.4f, 10, 1, "light"},   // 4
      {26, "Combo X4", 0.5f, 10, 1, "medium"},  // 5
      {28, "Combo X5", 0.7f, 10, 1, "medium"},  // 6
      {30, "Combo X6", 0.8f, 20, 2, "medium"},  // 7: the thick trail
      {32, "Combo X7", 1.0f, 20, 2, "heavy"},   // 8: the trail stays thick
      {32, "Combo X8", 1.0f, 20, 2, "heavy"},   // 9
  };
  auto* inventory = Inventory();
  const int goldBefore = inventory->PlayerGold.Value();
  const int tallyBefore = Controller()->LevelRewards().Gold;
  KO::Scripts::Ui::KoUi::Instance()->levelAlertText->text = "stale";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(i + 1);
    engine::Haptics::ClearHistory();
    const float timer = KOTimer::Instance()->timer;
    QoExplosiveItem* enemy = Enemy(5);
    hero->CollideWithEnemy(enemy);
    EXPECT_TRUE(enemy->IsDead());
    EXPECT_EQ(inventory->skeletonsKilledComboSequence, static_cast<int>(i + 1));
    EXPECT_FLOAT_EQ(hero->playerMove->speed, row.speed);
    EXPECT_FLOAT_EQ(hero->anim->GetFloat("Speed_f"), row.speed);
    EXPECT_EQ(Alert(), row.text);
    EXPECT_NEAR(KOTimer::Instance()->timer - timer, row.bonus, 1e-4f);
    EXPECT_FLOAT_EQ(hero->psMoveParticle->rateOverTime, row.trailRate);
    EXPECT_FLOAT_EQ(hero->psMoveParticle->simulationSpeed, row.trailSpeed);
    const auto& haptics = engine::Haptics::History();
    if (row.haptic == nullptr) {
      EXPECT_TRUE(haptics.empty());
    } else {
      ASSERT_FALSE(haptics.empty());
      EXPECT_EQ(haptics.front().kind, row.haptic);
      EXPECT_NE(haptics.front().via, "rumble");
    }
    EXPECT_EQ(WeaponPose(), 12) << "every strike swings";
  }
  EXPECT_EQ(inventory->numberOfSkeletonsKilled, 9);
  EXPECT_EQ(inventory->comboMax, 9);
  // Equal loot bounds pay exactly that, and the level's tally gets what the purse got.
  EXPECT_EQ(inventory->PlayerGold.Value() - goldBefore, 45);
  EXPECT_EQ(Controller()->LevelRewards().Gold - tallyBefore, 45);

  // A missed enemy ends the combo: the next physics step is back at base speed, and the next
  // kill is a first one again, which also thins the trail.
  inventory->skeletonsKilledComboSequence = 0;
  harness->RunFrames(3);
  EXPECT_FLOAT_EQ(hero->playerMove->speed, 20.f);
  hero->CollideWithEnemy(Enemy(1));
  EXPECT_FLOAT_EQ(hero->psMoveParticle->rateOverTime, 10.f);
  EXPECT_EQ(Alert(), "");
}

// The combo table is the designer's: a table of two rows, the second from a combo of 2 on, is
// what the strikes do.
TEST_F(KoPlayerControllerTest, TheComboTableComesFromTheBalanceFile) {
  Play();
  KoPlayerController* hero = Hero();
  nlohmann::json balance = testing_support::ShippedBalanceJson();
  balance["combo"] = nlohmann::json::parse(R"([
      {"from": 1, "speed": "base", "force": 100, "torque": 20, "alert": false, "bonusSeconds": 0,
       "trail": "thin", "haptic": "none"},
      {"from": 2, "speed": 40, "force": 100, "torque": 20, "alert": true, "bonusSeconds": 2,
       "trail": "thick", "haptic": "heavy"}])");
  testing_support::BalanceFolder folder("combo", balance);
  hero->CollideWithEnemy(Enemy(1));
  EXPECT_FLOAT_EQ(hero->playerMove->speed, 20.f);
  for (int kill = 2; kill <= 3; ++kill) {
    SCOPED_TRACE(kill);
    engine::Haptics::ClearHistory();
    const float timer = KOTimer::Instance()->timer;
    hero->CollideWithEnemy(Enemy(1));
    EXPECT_FLOAT_EQ(hero->playerMove->speed, 40.f);
    EXPECT_EQ(Alert(), "Combo X" + std::to_string(kill - 1));
    EXPECT_NEAR(KOTimer::Instance()->timer - timer, 2.f, 1e-4f);
    EXPECT_FLOAT_EQ(hero->psMoveParticle->rateOverTime, 20.f);
    ASSERT_FALSE(engine::Haptics::History().empty());
    EXPECT_EQ(engine::Haptics::History().front().kind, "heavy");
  }
}

// A combo ends when an enemy slips past, and also when the run it belongs to ends: the combo
// text clears, and the next strike is the first of a new combo, not "Combo X4" again.
TEST_F(KoPlayerControllerTest, AnEndedComboShowsNoMore) {
  enum class End { Missed, DiedAndContinued, Restarted };
  for (End end : {End::Missed, End::DiedAndContinued, End::Restarted}) {
    SCOPED_TRACE(static_cast<int>(end));
    Play();
    Inventory()->PlayerGems.Set(10);
    for (int i = 0; i < 4; ++i) Hero()->CollideWithEnemy(Enemy(1));
    ASSERT_EQ(Alert(), "Combo X3");
    switch (end) {
      case End::Missed:
        Inventory()->skeletonsKilledComboSequence = 0;  // what the missed-enemy counter does
        break;
      case End::DiedAndContinued:
        ASSERT_TRUE(Controller()->Lose());
        harness->RunSeconds(2.2);
        Controller()->RespawnOnRoadAndContinue();
        ASSERT_TRUE(harness->RunUntil(
            [] { return Controller()->InGamePlayerControllerSpawned() && Active("StartTapArea"); }, 600));
        Press("StartTapArea");
        ASSERT_TRUE(RunUntilState(State::PlayLevel));
        break;
      case End::Restarted:
        ASSERT_TRUE(Controller()->Lose());
        harness->RunSeconds(2.2);
        Controller()->Restart();
        ASSERT_TRUE(harness->RunUntil(
            [] { return Current() == State::PlayLevelWaitUserStart && Active("StartTapArea"); }, 600));
        Press("StartTapArea");
        ASSERT_TRUE(RunUntilState(State::PlayLevel));
        break;
    }
    harness->RunFrames(3);
    EXPECT_EQ(Alert(), "");
    Hero()->CollideWithEnemy(Enemy(1));
    EXPECT_EQ(Inventory()->skeletonsKilledComboSequence, 1);
    EXPECT_EQ(Alert(), "");
  }
}

// The follow camera looks along the hero's heading, so after a corner the hero is still in the
// middle of the view and the track runs ahead.
TEST_F(KoPlayerControllerTest, TheFollowCameraLooksAheadAfterACorner) {
  Play();
  KoPlayerController* hero = Hero();
  engine::Transform& body = hero->collisionsController->GetTransform();
  for (float heading : {0.f, 90.f, 180.f}) {
    SCOPED_TRACE(heading);
    hero->playerMove->GetTransform().SetEulerAngles({0.f, heading, 0.f});
    harness->RunFrames(120);  // past the blend from the start view
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 along = hero->playerMove->GetTransform().Forward();
    EXPECT_GT(glm::dot(glm::normalize(glm::vec3(camera->GetTransform().Forward().x, 0.f,
                                                camera->GetTransform().Forward().z)),
                       along),
              0.99f);
    const glm::vec3 onScreen = camera->WorldToScreenPoint(body.Position() + glm::vec3(0.f, 1.f, 0.f));
    const glm::vec2 size = camera->PixelSize();
    EXPECT_NEAR(onScreen.x, size.x * 0.5f, size.x * 0.1f);
    EXPECT_GT(onScreen.y, 0.f);
    EXPECT_LT(onScreen.y, size.y * 0.5f);
    EXPECT_GT(onScreen.z, 0.f);
  }
}

// A boost with a combo running (so the boost speed holds) just before a corner, the hero placed
// at several distances from it: every time it turns through the corner.
TEST_F(KoPlayerControllerTest, ABoostAndAComboJustBeforeACornerAlwaysTurn) {
  Play();
  for (engine::SceneObject* barrier : engine::FindObjectsWithTag("Barriere")) engine::Destroy(barrier);
  // A corner trigger as levels have them, 30 units on along the hero's track.
  const engine::Transform& start = Hero()->playerMove->GetTransform();
  auto* corner = engine::SceneObject::Create("Road_Rotator");
  corner->SetTag("Road_Rotator");
  corner->GetTransform().SetRotation(start.Rotation());
  corner->GetTransform().SetPosition(start.Position() + start.Forward() * 30.f + start.Right() * 2.5f);
  auto* box = corner->AddComponent<engine::BoxCollider>();
  box->SetTrigger(true);
  box->SetSize({7.f, 3.f, 1.f});
  box->SetCenter({-2.5f, 1.5f, 0.6f});
  const engine::Transform& c = corner->GetTransform();
  const glm::vec3 turnStart = c.Position() - c.Right() * 2.5f;
  for (float before : {0.3f, 1.1f, 1.9f, 2.6f, 4.2f, 7.7f}) {
    SCOPED_TRACE(before);
    KoPlayerController* hero = Hero();
    engine::Transform& mover = hero->playerMove->GetTransform();
    mover.SetPosition(turnStart - c.Forward() * before);
    mover.SetRotation(c.Rotation());
    hero->playerMove->rotateAround.Reset();
    Inventory()->skeletonsKilledComboSequence = 5;
    hero->CollideWithBoost();
    harness->RunFrame();
    ASSERT_FLOAT_EQ(hero->playerMove->speed, hero->boostSpeed);
    ASSERT_TRUE(harness->RunUntil(
        [hero] {
          return hero->playerMove->rotateAround.Get() != nullptr &&
                 hero->playerMove->state == KoPlayerMove::State::Formward;
        },
        60));
    EXPECT_EQ(hero->playerMove->rotateAround.Get(), &c);
    EXPECT_NEAR(mover.EulerAngles().y, std::fmod(c.EulerAngles().y + 90.f, 360.f), 0.01f);
    harness->RunSeconds(2.5);  // the boost runs out
  }
}

// Whether the hero's middle is on screen, in front of the lens and not at its very edge.
static bool HeroOnScreen(KoPlayerController* hero) {
  engine::Camera* camera = engine::Camera::Main();
  if (camera == nullptr || hero == nullptr) return false;
  const glm::vec3 p = camera->WorldToScreenPoint(hero->collisionsController->GetTransform().Position() +
                                                 glm::vec3(0.f, 1.f, 0.f));
  const glm::vec2 size = camera->PixelSize();
  return p.z > 0.f && p.x > size.x * 0.1f && p.x < size.x * 0.9f && p.y > size.y * 0.1f &&
         p.y < size.y * 0.9f;
}

// The moments a view changes under the player: the first frame of a level's "Tap to start", the
// first frame of "Tap to start" after a continue (the hero now stands somewhere else entirely),
// and every frame of the swing from the start view to the running view. The hero is on screen in
// each.
TEST_F(KoPlayerControllerTest, TheHeroIsOnScreenWheneverTheViewChanges) {
  StartToLobby();
  Inventory()->PlayerGems.Set(10);
  Press("LobbyPlayButton");
  ASSERT_TRUE(harness->RunUntil([] { return Active("StartTapArea"); }, 3000));
  EXPECT_TRUE(HeroOnScreen(Hero())) << "the level's first view";
  // Nothing ends the run before the test does: the first level puts a barrier in the way early.
  for (engine::SceneObject* barrier : engine::FindObjectsWithTag("Barriere")) engine::Destroy(barrier);
  harness->RunFrames(5);
  Press("StartTapArea");
  ASSERT_TRUE(RunUntilState(State::PlayLevel));
  for (int i = 0; i < 45; ++i) {
    harness->RunFrame();
    EXPECT_TRUE(HeroOnScreen(Hero())) << "frame " << i << " of the swing to the running view";
  }
  harness->RunSeconds(3.0);
  ASSERT_TRUE(Controller()->Lose());
  harness->RunSeconds(2.2);
  Controller()->RespawnOnRoadAndContinue();
  ASSERT_TRUE(harness->RunUntil(
      [] { return Controller()->InGamePlayerControllerSpawned() && Active("StartTapArea"); }, 600));
  EXPECT_TRUE(HeroOnScreen(Hero())) << "the first frame after the continue";
  for (int i = 0; i < 30; ++i) {
    harness->RunFrame();
    EXPECT_TRUE(HeroOnScreen(Hero())) << "frame " << i << " after the continue";
  }
}

// The loss is seen from high in front: the hero and the barrier it ran into are both on screen,
// and the line of sight to the hero passes over the barrier, not through it.
TEST_F(KoPlayerControllerTest, TheDeathViewShowsTheHeroOverWhatItRanInto) {
  Play();
  KoPlayerController* hero = Hero();
  engine::Transform& mover = hero->playerMove->GetTransform();
  auto* o = engine::SceneObject::Create("Barrier");
  o->SetTag("Barriere");
  o->GetTransform().SetPosition(mover.Position() + mover.Forward() * 8.f);
  o->GetTransform().SetRotation(mover.Rotation());
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize({6.f, 1.2f, 0.5f});
  box->SetCenter({0.f, 0.6f, 0.f});
  auto* barrier = o->AddComponent<KoBarrier>();
  barrier->mainObject = engine::SceneObject::Create("Main");
  barrier->shatterObject = engine::SceneObject::Create("Shattered");
  ASSERT_TRUE(RunUntilState(State::PlayLevelLose, 120));
  harness->RunSeconds(0.7);  // past the swing to the death view; the barrier goes at 1 s
  EXPECT_EQ(engine::VirtualCamera::Live(), hero->vmPlayerDeathCamera.Get());
  EXPECT_TRUE(HeroOnScreen(hero));
  engine::Camera* camera = engine::Camera::Main();
  const glm::vec3 barrierTop = o->GetTransform().Position() + glm::vec3(0.f, 1.2f, 0.f);
  const glm::vec3 onScreen = camera->WorldToScreenPoint(barrierTop);
  const glm::vec2 size = camera->PixelSize();
  EXPECT_TRUE(onScreen.z > 0.f && onScreen.x > 0.f && onScreen.x < size.x && onScreen.y > 0.f &&
              onScreen.y < size.y);
  // Where the line from the lens to the hero's chest crosses the barrier's plane, it is above it.
  const glm::vec3 lens = camera->GetTransform().Position();
  const glm::vec3 chest = hero->collisionsController->GetTransform().Position() + glm::vec3(0.f, 1.f, 0.f);
  const glm::vec3 normal = o->GetTransform().Forward();
  const float t = glm::dot(o->GetTransform().Position() - lens, normal) / glm::dot(chest - lens, normal);
  ASSERT_GT(t, 0.f);
  ASSERT_LT(t, 1.f) << "the barrier stands between the lens and the hero";
  EXPECT_GT((lens + (chest - lens) * t).y, 1.2f + 0.2f);
}

TEST_F(KoPlayerControllerTest, TheHitPoseEnds250MsAfterTheLastCall) {
  Play();
  KoPlayerController* hero = Hero();
  ASSERT_TRUE(hero->anim);
  Inventory()->skeletonsKilledComboSequence = 1;  // during a combo (without one, running resets the pose)
  hero->HitAnimation();
  EXPECT_EQ(WeaponPose(), 12);
  harness->RunSeconds(0.1);
  hero->HitAnimation();  // refills the time; the same task goes on
  harness->RunSeconds(0.22);
  EXPECT_EQ(WeaponPose(), 12) << "still within 250 ms of the second call";
  harness->RunSeconds(0.05);
  EXPECT_EQ(WeaponPose(), 0);
  EXPECT_EQ(hero->currentHeroHitTime, 0);
}

TEST_F(KoPlayerControllerTest, EarlyTriggerSwingsOnlyInPlay) {
  StartToLobby();
  Press("LobbyPlayButton");
  ASSERT_TRUE(RunUntilState(State::PlayLevelWaitUserStart));
  harness->RunFrames(2);
  ASSERT_NE(Hero(), nullptr);
  Hero()->EarlyTriggerWithEnemy(nullptr);
  EXPECT_EQ(Hero()->currentHeroHitTime, 0);
  EXPECT_EQ(WeaponPose(), 0);
}

// Two pickups 1 s apart: the boost (2 s each) adds up to end 4 s after the first; the shield
// (3 s each) restarts and ends 3 s after the second, also 4 s after the first.
TEST_F(KoPlayerControllerTest, TwoBoostsAddUpAndTheShieldRestarts) {
  Play();
  KoPlayerController* hero = Hero();
  KoPlayerCollisionsController* body = hero->collisionsController.Get();
  hero->playerMove->state = KoPlayerMove::State::Idle;  // stands, so the level's objects stay away
  hero->ChangePlayerSpeed(24.f);
  auto pickup = [] {
    auto* o = engine::SceneObject::Create("SpeedBoost");
    o->SetTag("SpeedUp");
    o->GetTransform().SetPosition({100.f, 0.f, 0.f});
    o->AddComponent<KoBuff>()->buffTime = 3.f;
    return o;
  };
  body->HandleContact(*pickup());
  EXPECT_TRUE(body->shieldActive);
  EXPECT_FLOAT_EQ(hero->playerMove->speed, 100.f);
  harness->RunSeconds(1.0);
  body->HandleContact(*pickup());
  EXPECT_NEAR(hero->remainingTime, 3.f, 0.05f);
  harness->RunSeconds(2.9);  // 3.9 s after the first: the first shield alone would have ended
  EXPECT_FLOAT_EQ(hero->playerMove->speed, 100.f);
  EXPECT_TRUE(body->shieldActive);
  harness->RunSeconds(0.2);  // 4.1 s: both end 4 s after the first pickup
  EXPECT_FLOAT_EQ(hero->playerMove->speed, 24.f) << "the speed from before the boost";
  EXPECT_EQ(hero->remainingTime, 0.f);
  EXPECT_FALSE(body->shieldActive) << "the shield restarted; it does not add up";
  EXPECT_FALSE(body->shieldEffect->GetSceneObject().ActiveSelf());
}

// A barrier met with and without a shield, in and outside play.
TEST_F(KoPlayerControllerTest, ABarrierEndsTheRunOnlyInPlayAndWithoutAShield) {
  struct Case {
    bool shielded, playing;
    bool loses;
    const char* haptic;
  };
  for (Case c : {Case{false, true, true, "heavy"}, Case{true, true, false, nullptr},
                 Case{false, false, false, "heavy"}, Case{true, false, false, nullptr}}) {
    SCOPED_TRACE(::testing::Message() << "shielded " << c.shielded << " playing " << c.playing);
    StartToLobby();
    Press("LobbyPlayButton");
    ASSERT_TRUE(RunUntilState(State::PlayLevelWaitUserStart));
    harness->RunFrames(2);
    if (c.playing) {
      ASSERT_TRUE(harness->RunUntil([] { return Active("StartTapArea"); }, 600));
      Press("StartTapArea");
      ASSERT_TRUE(RunUntilState(State::PlayLevel));
    }
    KoPlayerCollisionsController* body = Hero()->collisionsController.Get();
    body->shieldActive = c.shielded;
    Hero()->playerMove->state = KoPlayerMove::State::Idle;  // the level's own barriers stay away

    auto* o = engine::SceneObject::Create("Barrier");
    o->SetTag("Barriere");
    o->GetTransform().SetPosition({100.f, 0.f, 0.f});
    o->AddComponent<engine::BoxCollider>();
    auto* barrier = o->AddComponent<KoBarrier>();
    auto* main = engine::SceneObject::Create("Main");
    main->GetTransform().SetParent(&o->GetTransform(), false);
    auto* shattered = engine::SceneObject::Create("Shattered");
    shattered->GetTransform().SetParent(&o->GetTransform(), false);
    std::vector<engine::RigidBody*> pieces;
    for (int i = 0; i < 4; ++i) {
      auto* piece = engine::SceneObject::Create("Piece");
      piece->GetTransform().SetParent(&shattered->GetTransform(), false);
      piece->GetTransform().SetLocalPosition({static_cast<float>(i), 0.5f, 0.f});
      piece->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.4f));
      pieces.push_back(piece->AddComponent<engine::RigidBody>());
    }
    shattered->SetActive(false);
    barrier->mainObject = main;
    barrier->shatterObject = shattered;
    engine::Ref<engine::SceneObject> ref = o;

    engine::Haptics::ClearHistory();
    body->HandleContact(*o);
    EXPECT_EQ(Current() == State::PlayLevelLose, c.loses);
    EXPECT_FALSE(o->GetComponent<engine::BoxCollider>()->Enabled());
    const auto& haptics = engine::Haptics::History();
    if (c.haptic) {
      ASSERT_FALSE(haptics.empty());
      EXPECT_EQ(haptics.front().kind, c.haptic);
    } else {
      EXPECT_TRUE(haptics.empty());
    }
    EXPECT_EQ(shattered->ActiveSelf(), c.shielded);
    EXPECT_EQ(main->ActiveSelf(), !c.shielded);
    if (c.shielded) {
      harness->RunFrames(2);
      bool flying = false;
      for (auto* p : pieces) flying = flying || glm::length(p->Velocity()) > 0.5f;
      EXPECT_TRUE(flying) << "the pieces fly";
    }
    harness->RunSeconds(0.9);
    EXPECT_TRUE(ref);
    harness->RunSeconds(0.2);
    EXPECT_FALSE(ref) << "the barrier goes after 1 s";
    TearDown();
    SetUp();
  }
}

}  // namespace
