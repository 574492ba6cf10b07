#pragma once
// Runs the splash video: prepares it as soon as the splash scene is enabled, plays it once the
// framework core is up, reveals the video surface a few frames after playback started, and when
// the clip ends raises VexaGameSettings' splashScreenLoaded so the staged loader may go on.
// Its lines go straight to the engine's log, so they always show.
#include <memory>

#include "core/loading/vexa_start_splash_controller.h"
#include "core/settings/vexa_game_settings_so.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/task/task.h"
#include "engine/video/video_player.h"

class VexaSplashScreenController : public engine::Component {
 public:
  std::shared_ptr<VexaGameSettingsSo> settingsSo;  // source of the splash colour
  engine::Ref<engine::Camera> splashScreenCamera;  // renders the splash
  engine::Ref<engine::SceneObject> revealObject;   // activated when the video has ended
  engine::Ref<engine::VideoPlayer> videoPlayer;    // plays the splash clip
  engine::Ref<VexaStartSplashController> splashScreen;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;

 private:
  engine::Task<void> PlayWhenReady();
  void OnPrepared();
  engine::Task<void> OnStarted();
  engine::Task<void> OnLoopPointReached();

  engine::SubscriptionId prepared_ = 0;
  engine::SubscriptionId started_ = 0;
  engine::SubscriptionId ended_ = 0;
};
