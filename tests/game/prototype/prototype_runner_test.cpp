// The prototype's hero controllers on the simulated clock: the kill-streak tint, the drag that
// runs the hero, the finish with its bag throw and three blasts, and explosives spent on walls.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/prototype/cam_controller.h"
#include "game/prototype/qo_vorrin_character_controller.h"
#include "prototype_fixture.h"

namespace {

using prototype_testing::PrototypeFixture;

constexpr float kFrame = 1.f / 60.f;

// ---- the kill-streak tint

struct TintCase {
  int streak;
  engine::Color expected;  // after one frame of 1/60 s, from a grey start
};

TEST(QoVorrinTint, FollowsTheStreakBands) {
  const float t = 2.f * kFrame;
  const engine::Color grey{0.5f, 0.5f, 0.5f, 1.f};
  const TintCase cases[] = {
      {0, {1, 1, 1, 1}},          {4, {1, 1, 1, 1}},       // the last white one
      {5, {1 - t, 1, 1 - t, 1}},                           // white blending toward green
      {10, {1 - t, 1, 1 - t, 1}}, {11, {0, t, 1 - t, 1}},  // blue blending toward green
      {15, {0, t, 1 - t, 1}},     {16, {1, t, t, 1}},      // red blending toward white
      {40, {1, t, t, 1}},         {-1, grey},              // a negative streak leaves the colour
  };
  for (const auto& c : cases) {
    const engine::Color got = QoVorrinCharacterController::StreakTint(c.streak, kFrame, grey);
    EXPECT_NEAR(got.r, c.expected.r, 1e-6) << "streak " << c.streak;
    EXPECT_NEAR(got.g, c.expected.g, 1e-6) << "streak " << c.streak;
    EXPECT_NEAR(got.b, c.expected.b, 1e-6) << "streak " << c.streak;
    EXPECT_NEAR(got.a, c.expected.a, 1e-6) << "streak " << c.streak;
  }
}

// ---- dragging

class PrototypeDrag : public PrototypeFixture {
 protected:
  void SetUp() override {
    auto* camera = engine::SceneObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->GetTransform().SetPosition({-8.f, 4.f, 0.f});
    camera->GetTransform().SetEulerAngles({15.f, 90.f, 0.f});
  }
  static void Pointer(engine::PointerPhase phase, glm::vec2 at, int id = engine::PointerIds::kLeftMouse) {
    engine::PointerEvent e;
    e.phase = phase;
    e.pointer.contact = phase != engine::PointerPhase::Released;
    e.pointer.inputId = id;
    e.pointer.position = at;
    engine::Input::InjectPointer(e);
  }
  float X(const CharactereController& hero) const { return hero.GetTransform().Position().x; }
};

TEST_F(PrototypeDrag, RunsOnlyWhenPlayingAndDraggedFarEnoughAndKeepsRunningAfterRelease) {
  CharactereController& hero = MakeHero();
  GameManager& manager = MakeManager();
  RunFrame();
  EXPECT_EQ(CharactereController::state, gameState::stop);

  // A drag before the start moves nothing.
  Pointer(engine::PointerPhase::Pressed, {360, 400});
  RunFrame();
  Pointer(engine::PointerPhase::Dragged, {360, 700});
  RunFrames(10);
  EXPECT_EQ(X(hero), 0.f);
  Pointer(engine::PointerPhase::Released, {360, 700});
  RunFrame();

  manager.gameStart();
  EXPECT_EQ(CharactereController::state, gameState::playing);
  EXPECT_TRUE(Log().Contains("START GAME"));
  // A short drag (well under 0.5 units at 10 units depth) does not run the hero.
  Pointer(engine::PointerPhase::Pressed, {360, 400});
  RunFrame();
  Pointer(engine::PointerPhase::Dragged, {360, 420});
  RunFrames(10);
  EXPECT_EQ(X(hero), 0.f);
  // A long one does, at speed along world x, and after release it keeps running.
  Pointer(engine::PointerPhase::Dragged, {360, 700});
  RunFrame();
  const float started = X(hero);
  EXPECT_NEAR(started, 12.f * kFrame, 1e-4f);
  Pointer(engine::PointerPhase::Released, {360, 700});
  RunSeconds(1.0);
  EXPECT_NEAR(X(hero) - started, 12.f, 0.25f);
  EXPECT_EQ(hero.GetTransform().Position().z, 0.f);
  EXPECT_EQ(CamController::Instance()->camState, CameraState::Game);
  // The next press brings the two points together: the hero stops.
  Pointer(engine::PointerPhase::Pressed, {100, 100});
  RunFrame();
  const float stopped = X(hero);
  RunFrames(10);
  EXPECT_EQ(X(hero), stopped);
}

TEST_F(PrototypeDrag, AFingerCountsAsThePrimaryButtonAndItsTouchIsLogged) {
  CharactereController& hero = MakeHero();
  GameManager& manager = MakeManager();
  RunFrame();  // the hero's first frame stops it; the start comes after
  manager.gameStart();
  Pointer(engine::PointerPhase::Pressed, {360, 400}, 0);
  RunFrame();
  EXPECT_TRUE(Log().Contains("Touching"));
  Pointer(engine::PointerPhase::Dragged, {360, 800}, 0);
  RunFrames(2);
  EXPECT_GT(X(hero), 0.f);
  EXPECT_EQ(hero.anim->GetFloat("RunSpeed"), 1.f);
}

// ---- the finish

class PrototypeFinish : public PrototypeFixture {};

TEST_F(PrototypeFinish, WithOnlyWinConditionExplosivesTheHeroJustStops) {
  CharactereController& hero = MakeHero();
  GameManager& manager = MakeManager();
  engine::SceneObject* vault = nullptr;
  MakeFinish(5.f, 3, &vault);
  manager.explosiveAmount = 3;
  RunFrame();
  manager.gameStart();
  PlaceHero(hero, 5.f);
  RunFrames(3);
  EXPECT_EQ(hero.speed, 0.f);
  RunSeconds(4.0);
  EXPECT_TRUE(blasts->empty());
  EXPECT_FALSE(hero.bagThrow->ActiveSelf());
  EXPECT_TRUE(hero.bagRun->ActiveSelf());
  EXPECT_FALSE(hero.WinUI->ActiveSelf());
  EXPECT_TRUE(vault != nullptr && !vault->IsDestroyed());
  EXPECT_EQ(CharactereController::state, gameState::playing);
}

TEST_F(PrototypeFinish, OneMoreExplosiveThrowsTheBagAndBlastsAtHalfSecondSteps) {
  CharactereController& hero = MakeHero();
  GameManager& manager = MakeManager();
  engine::SceneObject* vault = nullptr;
  engine::SceneObject& gate = MakeFinish(5.f, 3, &vault);
  engine::Ref<engine::SceneObject> vaultRef = vault;
  manager.explosiveAmount = 4;
  RunFrame();
  manager.gameStart();
  PlaceHero(hero, 5.f);
  ASSERT_TRUE(RunUntil([&] { return hero.speed == 0.f; }, 10));
  const float won = engine::Time::time();
  EXPECT_FALSE(gate.GetComponent<engine::BoxCollider>()->Enabled());
  EXPECT_FALSE(hero.bagRun->ActiveSelf());
  EXPECT_TRUE(hero.bagThrow->ActiveSelf());
  EXPECT_EQ(ProtoAnimStates::StateOf(hero.anim.Get()).empty(), false);

  // The throw 1.5 s after the finish: the bag leaves the hero with its push.
  ASSERT_TRUE(RunUntil([&] { return Log().Contains("Throw After Happening"); }, 200));
  const float thrown = engine::Time::time();
  EXPECT_NEAR(thrown - won, 1.5f, kFrame + 1e-3f);
  EXPECT_EQ(hero.bagThrow->GetTransform().Parent(), nullptr);
  EXPECT_GT(hero.bagThrow->GetComponent<engine::RigidBody>()->Velocity().x, 10.f);

  ASSERT_TRUE(RunUntil([&] { return hero.WinUI->ActiveSelf(); }, 200));
  ASSERT_EQ(blasts->size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR((*blasts)[static_cast<std::size_t>(i)] - thrown, 0.5f * static_cast<float>(i + 1),
                kFrame + 1e-3f)
        << "blast " << i + 1;
  // The win panel comes with the third blast, the hero stops and dances the samba.
  EXPECT_NEAR(engine::Time::time() - (*blasts)[2], 0.f, kFrame + 1e-3f);
  EXPECT_EQ(CharactereController::state, gameState::stop);
  RunFrame();
  EXPECT_EQ(ProtoAnimStates::StateOf(hero.anim.Get()), "samba");
  // The vault went 2 s after the finish plus its own 0.2 s.
  EXPECT_FALSE(vaultRef);
}

// ---- explosives spent on walls

struct WallCase {
  int carried, cost;
  bool lost;
};

class PrototypeWalls : public PrototypeFixture, public testing::WithParamInterface<WallCase> {};

TEST_P(PrototypeWalls, SpendingMoreThanCarriedShowsTheLossWithinTheNextFrame) {
  const WallCase c = GetParam();
  CharactereController& hero = MakeHero();
  GameManager& manager = MakeManager();
  MakeWall(3.f, c.cost);
  manager.explosiveAmount = c.carried;
  RunFrame();
  manager.gameStart();
  PlaceHero(hero, 2.6f);
  ASSERT_TRUE(RunUntil([&] { return manager.explosiveAmount != c.carried; }, 10));
  EXPECT_EQ(manager.explosiveAmount, c.carried - c.cost);
  EXPECT_TRUE(Log().Contains("Barrier"));
  RunFrame();
  EXPECT_EQ(hero.LossUI->ActiveSelf(), c.lost);
  EXPECT_EQ(hero.speed, c.lost ? 0.f : 12.f);
  RunFrame();
  EXPECT_EQ(ProtoAnimStates::StateOf(hero.anim.Get()), "blow");
}

INSTANTIATE_TEST_SUITE_P(Costs, PrototypeWalls,
                         testing::Values(WallCase{1, 2, true}, WallCase{2, 2, false}, WallCase{0, 1, true},
                                         WallCase{5, 1, false}));

}  // namespace
