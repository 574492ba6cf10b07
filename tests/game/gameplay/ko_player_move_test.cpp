// The forward mover on the simulated clock: Formward carries its object along its own heading at
// `speed` units per second; Idle stands.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "game/gameplay/ko_player_move.h"
#include "support/engine_fixture.h"

namespace {

using testing_support::EngineFixture;

class KoPlayerMoveTest : public EngineFixture {
 protected:
  KoPlayerMove* MakeMover(glm::vec3 headingDegrees = glm::vec3(0.f)) {
    auto* o = engine::SceneObject::Create("PlayerMove");
    o->GetTransform().SetEulerAngles(headingDegrees);
    auto* body = o->AddComponent<engine::RigidBody>();  // as on the rig: kinematic, goes where it is put
    body->SetKinematic(true);
    auto* sensor = o->AddComponent<engine::SphereCollider>();  // the rig's corner sensor
    sensor->SetTrigger(true);
    sensor->SetRadius(0.1f);
    sensor->SetCenter({0.f, 1.f, 0.f});
    return o->AddComponent<KoPlayerMove>();
  }

  // A corner trigger as the level builder makes it: at the turn's centre, 2.5 right of the centre
  // line where the turn begins, its box across the track just beyond that point.
  static engine::SceneObject* MakeCorner(glm::vec3 turnStart, float heading) {
    auto* o = engine::SceneObject::Create("Road_Rotator");
    o->SetTag("Road_Rotator");
    o->GetTransform().SetEulerAngles({0.f, heading, 0.f});
    o->GetTransform().SetPosition(turnStart + o->GetTransform().Right() * 2.5f);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({7.f, 3.f, 1.f});
    box->SetCenter({-2.5f, 1.5f, 0.6f});
    return o;
  }
};

TEST_F(KoPlayerMoveTest, StartsIdleAndStandsStill) {
  KoPlayerMove* move = MakeMover();
  EXPECT_EQ(move->state, KoPlayerMove::State::Idle);
  move->speed = 20.f;  // a speed without the Formward state moves nothing
  RunSeconds(1.0);
  EXPECT_EQ(move->GetTransform().Position(), glm::vec3(0.f));
}

TEST_F(KoPlayerMoveTest, RunsAlongItsHeadingAtSpeedAndIdleStops) {
  KoPlayerMove* ahead = MakeMover();
  KoPlayerMove* turned = MakeMover({0.f, 90.f, 0.f});  // heading +x
  for (KoPlayerMove* m : {ahead, turned}) {
    m->state = KoPlayerMove::State::Formward;
    m->speed = 20.f;
  }
  RunSeconds(2.0);
  // The physics steps in between must not pull the kinematic body back.
  EXPECT_NEAR(ahead->GetTransform().Position().z, 40.f, 0.05f);
  EXPECT_NEAR(ahead->GetTransform().Position().x, 0.f, 1e-4f);
  EXPECT_NEAR(turned->GetTransform().Position().x, 40.f, 0.05f);
  EXPECT_NEAR(turned->GetTransform().Position().z, 0.f, 1e-3f);

  ahead->state = KoPlayerMove::State::Idle;
  glm::vec3 stoppedAt = ahead->GetTransform().Position();
  RunSeconds(1.0);
  EXPECT_EQ(ahead->GetTransform().Position(), stoppedAt);
}

// A corner turns the heading by 90 degrees on a circle of radius 2.5 about the trigger, whatever
// the heading it starts from (270 ends at 0), and leaves the hero on the new centre line.
TEST_F(KoPlayerMoveTest, ACornerTurnsNinetyDegreesOntoTheNewCentreLineFromAnyHeading) {
  for (float heading : {0.f, 90.f, 180.f, 270.f}) {
    SCOPED_TRACE(heading);
    KoPlayerMove* move = MakeMover({0.f, heading, 0.f});
    const glm::vec3 forward = move->GetTransform().Forward(), right = move->GetTransform().Right();
    const glm::vec3 turnAt = forward * 10.f;
    engine::SceneObject* corner = MakeCorner(turnAt, heading);
    move->state = KoPlayerMove::State::Formward;
    move->speed = 20.f;
    ASSERT_TRUE(RunUntil([move] { return move->state == KoPlayerMove::State::Rotate; }, 120));
    EXPECT_EQ(move->rotateAround.Get(), &corner->GetTransform());
    EXPECT_NEAR(move->startRotateAngle, heading, 0.01f);
    EXPECT_NEAR(move->endRotateAngle, heading + 90.f, 0.01f);
    ASSERT_TRUE(RunUntil([move] { return move->state == KoPlayerMove::State::Formward; }, 120));
    const float expected = std::fmod(heading + 90.f, 360.f);
    EXPECT_NEAR(move->GetTransform().EulerAngles().y, expected, 0.01f);
    // On the new centre line: 2.5 ahead of the turn's start and 2.5 to its right, then along `right`.
    const glm::vec3 offset = move->GetTransform().Position() - (turnAt + forward * 2.5f);
    EXPECT_NEAR(glm::dot(offset, forward), 0.f, 0.02f);
    EXPECT_GT(glm::dot(offset, right), 2.f);
    engine::Destroy(&move->GetSceneObject());
    engine::Destroy(corner);
    RunFrame();
  }
}

TEST_F(KoPlayerMoveTest, TheSameCornerTwiceTurnsOnce) {
  KoPlayerMove* move = MakeMover();
  MakeCorner({0.f, 0.f, 10.f}, 0.f);
  move->state = KoPlayerMove::State::Formward;
  move->speed = 20.f;
  ASSERT_TRUE(RunUntil([move] { return move->state == KoPlayerMove::State::Rotate; }, 120));
  ASSERT_TRUE(RunUntil([move] { return move->state == KoPlayerMove::State::Formward; }, 120));
  // Back before the same corner, heading into it again: no second turn.
  move->GetTransform().SetPosition({0.f, 0.f, 5.f});
  move->GetTransform().SetEulerAngles({0.f, 0.f, 0.f});
  RunSeconds(1.0);
  EXPECT_EQ(move->state, KoPlayerMove::State::Formward);
  EXPECT_NEAR(move->GetTransform().Position().z, 25.f, 0.5f) << "it ran straight through";
  EXPECT_NEAR(move->GetTransform().EulerAngles().y, 0.f, 0.01f);
}

// At a boost with a combo the hero covers 1.7 units a frame, more than the trigger is deep: the
// path between steps is tested, so every corner turns, whatever the phase of the frames and the
// physics steps as the hero reaches it, and also across a long frame.
TEST_F(KoPlayerMoveTest, EveryCornerTurnsAtTheFastestSpeeds) {
  struct Case {
    float speed;  // units per second
    double frameSeconds;
  };
  const Case cases[] = {
      {32.f, 1.0 / 60}, {60.f, 1.0 / 60}, {100.f, 1.0 / 60}, {100.f, 1.0 / 30}, {100.f, 0.1}};
  for (const Case& c : cases) {
    for (float start : {0.f, 0.37f, 0.81f, 1.26f, 1.59f}) {
      SCOPED_TRACE(testing::Message()
                   << "speed " << c.speed << ", frame " << c.frameSeconds << " s, start " << start);
      KoPlayerMove* move = MakeMover();
      move->GetTransform().SetPosition({0.f, 0.f, start});
      engine::SceneObject* corner = MakeCorner({0.f, 0.f, 20.f}, 0.f);
      move->state = KoPlayerMove::State::Formward;
      move->speed = c.speed;
      for (int i = 0; i < 120 && move->TurnedDegrees() < 90.f; ++i) RunFrame(c.frameSeconds);
      EXPECT_EQ(move->rotateAround.Get(), &corner->GetTransform());
      EXPECT_NEAR(move->GetTransform().EulerAngles().y, 90.f, 0.01f);
      // It left the turn on the new centre line (z 22.5), not out on the ground beyond it.
      EXPECT_NEAR(move->GetTransform().Position().z, 22.5f, 0.05f);
      engine::Destroy(&move->GetSceneObject());
      engine::Destroy(corner);
      RunFrame();
    }
  }
}

// Two corners with the shortest straight between them (the format only asks for a straight):
// at boost speed the second turn starts as soon as the first has ended.
TEST_F(KoPlayerMoveTest, BackToBackCornersBothTurnAtBoostSpeed) {
  KoPlayerMove* move = MakeMover();
  engine::SceneObject* first = MakeCorner({0.f, 0.f, 20.f}, 0.f);
  engine::SceneObject* second = MakeCorner({2.5f + 0.5f, 0.f, 22.5f}, 90.f);  // 0.5 after the first ends
  move->state = KoPlayerMove::State::Formward;
  move->speed = 100.f;
  ASSERT_TRUE(RunUntil([&] { return move->rotateAround.Get() == &first->GetTransform(); }, 60));
  ASSERT_TRUE(RunUntil([&] { return move->rotateAround.Get() == &second->GetTransform(); }, 60));
  ASSERT_TRUE(RunUntil([&] { return move->state == KoPlayerMove::State::Formward; }, 60));
  EXPECT_NEAR(move->GetTransform().EulerAngles().y, 180.f, 0.01f);
  EXPECT_NEAR(move->GetTransform().Position().x, 5.5f, 0.05f) << "on the centre line after the second corner";
}

TEST_F(KoPlayerMoveTest, AStateOutsideTheEnumerationIsReported) {
  KoPlayerMove* move = MakeMover();
  move->state = static_cast<KoPlayerMove::State>(7);
  RunFrame();
  std::vector<std::string> errors = Log().Texts(engine::LogChannel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("KoPlayerMove.state holds 7, which is not a movement state"), std::string::npos)
      << errors[0];
}

}  // namespace
