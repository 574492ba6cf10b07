// The follow camera's view widens with the hero's speed and eases back.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/camera/virtual_camera.h"
#include "game/gameplay/ko_player_move.h"
#include "game/gameplay/ko_speed_view.h"
#include "support/engine_fixture.h"

namespace {

class KoSpeedViewTest : public testing_support::EngineFixture {};

TEST_F(KoSpeedViewTest, WidensThroughTheComboSpeedsMoreInABoostAndEasesBack) {
  auto* o = engine::SceneObject::Create("FollowCamera");
  auto* view = o->AddComponent<engine::VirtualCamera>();
  view->fieldOfView = 58.f;
  auto* mover = engine::SceneObject::Create("Mover")->AddComponent<KoPlayerMove>();
  auto* speed = o->AddComponent<KoSpeedView>();
  speed->view = view;
  speed->mover = mover;
  struct Case {
    float speed;
    float settled;  // degrees after a few seconds at that speed
  };
  // Base speed, the middle and the top of the combo speeds, a boost, and back to the base speed.
  const Case cases[] = {{0.f, 58.f}, {20.f, 58.f}, {26.f, 61.f}, {32.f, 64.f}, {100.f, 70.f}, {20.f, 58.f}};
  for (const Case& c : cases) {
    mover->speed = c.speed;
    const float before = view->fieldOfView;
    RunFrame();
    // It eases: one frame moves only a small part of the way.
    if (std::abs(c.settled - before) > 1.f) {
      EXPECT_LT(std::abs(view->fieldOfView - before), 0.2f * std::abs(c.settled - before))
          << "at " << c.speed;
    }
    RunSeconds(3.0);
    EXPECT_NEAR(view->fieldOfView, c.settled, 0.05f) << "at " << c.speed;
  }
}

}  // namespace
