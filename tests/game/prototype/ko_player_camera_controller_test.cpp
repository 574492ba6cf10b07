// The prototype's camera switch: the idle view first, space releases flip the views, values other
// than Idle and Game move no camera, and the switch leaves the camera holder's singleton alone.
#include "game/prototype/ko_player_camera_controller.h"

#include <gtest/gtest.h>

#include "engine/camera/virtual_camera.h"
#include "engine/input/input.h"
#include "prototype_fixture.h"

namespace {

using prototype_testing::PrototypeFixture;

class CameraSwitch : public PrototypeFixture {
 protected:
  // Two views of one priority; the game view is enabled last, so it would be live on its own.
  KoPlayerCameraController& Make() {
    idle = engine::SceneObject::Create("IdleView")->AddComponent<engine::VirtualCamera>();
    game = engine::SceneObject::Create("GameView")->AddComponent<engine::VirtualCamera>();
    auto* switcher = engine::SceneObject::Create("Switch")->AddComponent<KoPlayerCameraController>();
    switcher->vcam1 = idle;
    switcher->vcam2 = game;
    return *switcher;
  }
  // A key goes down in one frame and comes up in the next.
  void Tap(const char* key) {
    engine::Input::InjectKey(key, true);
    RunFrame();
    engine::Input::InjectKey(key, false);
    RunFrame();
  }

  engine::VirtualCamera* idle = nullptr;
  engine::VirtualCamera* game = nullptr;
};

TEST_F(CameraSwitch, StartsIdleAndEachSpaceReleaseFlipsTheView) {
  KoPlayerCameraController& switcher = Make();
  ASSERT_TRUE(game->IsLive());
  RunFrames(30);  // no keyboard, no other key: the idle view stays
  EXPECT_EQ(switcher.CamState(), CameraState::Idle);
  EXPECT_TRUE(idle->IsLive());
  Tap("escape");
  EXPECT_TRUE(idle->IsLive());

  // Holding space changes nothing; its release does.
  engine::Input::InjectKey("space", true);
  RunFrames(5);
  EXPECT_EQ(switcher.CamState(), CameraState::Idle);
  engine::Input::InjectKey("space", false);
  RunFrame();
  EXPECT_EQ(switcher.CamState(), CameraState::Game);
  EXPECT_TRUE(game->IsLive());

  Tap("space");  // the second release returns to the idle view
  EXPECT_EQ(switcher.CamState(), CameraState::Idle);
  EXPECT_TRUE(idle->IsLive());
}

TEST_F(CameraSwitch, WritesMoveTheirCameraAndOtherValuesMoveNone) {
  KoPlayerCameraController& switcher = Make();
  RunFrame();
  switcher.SetCamState(CameraState::Game);
  EXPECT_TRUE(game->IsLive());
  switcher.SetCamState(static_cast<CameraState>(2));
  EXPECT_EQ(static_cast<int>(switcher.CamState()), 2);
  EXPECT_TRUE(game->IsLive());
  Tap("space");  // anything but Idle flips to Idle
  EXPECT_EQ(switcher.CamState(), CameraState::Idle);
  EXPECT_TRUE(idle->IsLive());

  // A higher priority still wins: the switch only orders cameras of equal priority.
  game->priority = 20;
  switcher.SetCamState(CameraState::Idle);
  EXPECT_TRUE(game->IsLive());
}

TEST_F(CameraSwitch, LeavesTheCameraHolderSingletonAlone) {
  // A switch alone in its scene, gone: the holder's type is not shutting down, so asking for the
  // holder makes a real one.
  auto* lone = engine::SceneObject::Create("LoneSwitch");
  lone->AddComponent<KoPlayerCameraController>();
  engine::Destroy(lone);
  RunFrame();
  CamController* holder = CamController::Instance();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->GetSceneObject().Name(), engine::TypeName<CamController>());
  EXPECT_EQ(CamController::Count(), 1);

  // A switch beside the holder, switched off and on, then destroyed: the holder stays remembered
  // and counted once.
  auto* beside = engine::SceneObject::Create("Switch");
  const auto* switcher = beside->AddComponent<KoPlayerCameraController>();
  EXPECT_NE(static_cast<const void*>(CamController::Instance()), static_cast<const void*>(switcher));
  beside->SetActive(false);
  beside->SetActive(true);
  engine::Destroy(beside);
  RunFrame();
  EXPECT_TRUE(CamController::HasInstance());
  EXPECT_EQ(CamController::Instance(), holder);
  EXPECT_EQ(CamController::Count(), 1);
}

}  // namespace
