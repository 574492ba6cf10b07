// The forward mover on the simulated clock: Formward carries its object along its own heading at
// `speed` units per second; Idle stands.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/rigid_body.h"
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
    return o->AddComponent<KoPlayerMove>();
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

TEST_F(KoPlayerMoveTest, AStateOutsideTheEnumerationIsReported) {
  KoPlayerMove* move = MakeMover();
  move->state = static_cast<KoPlayerMove::State>(7);
  RunFrame();
  std::vector<std::string> errors = Log().Texts(engine::LogChannel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("KoPlayerMove.state holds 7, which is not a movement state"), std::string::npos) << errors[0];
}

}  // namespace
