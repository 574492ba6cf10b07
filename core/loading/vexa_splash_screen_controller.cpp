/*
 * Takes the splash clip from preparation to its end. OnEnable subscribes to the video player and
 * starts preparing, PlayWhenReady waits for the core and the clip before it plays, OnStarted shows
 * the video surface, and OnLoopPointReached sets the flag that VexaLoader's debug-tools stage
 * waits for. The player's callbacks test a Ref to the controller before they use it.
 */
#include "core/loading/vexa_splash_screen_controller.h"

#include <utility>

#include "core/boot/vexa_game_core.h"
#include "core/settings/vexa_game_settings.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/task/waits.h"

void VexaSplashScreenController::OnEnable() {
  if (splashScreen) splashScreen->SetupCamera(splashScreenCamera.Get());
  if (!videoPlayer) return;
  engine::Ref<VexaSplashScreenController> self = this;
  ended_ = videoPlayer->loopPointReached.Subscribe([self](engine::VideoPlayer&) {
    if (self) self->OnLoopPointReached().Forget();
  });
  started_ = videoPlayer->started.Subscribe([self](engine::VideoPlayer&) {
    if (self) self->OnStarted().Forget();
  });
  prepared_ = videoPlayer->prepareCompleted.Subscribe([self](engine::VideoPlayer&) {
    if (self) self->OnPrepared();
  });
  engine::Log::Info("Vexa Video Prepare");
  // Called after the subscriptions, so that a report raised as soon as the clip is ready is not
  // missed.
  videoPlayer->Prepare();
}

void VexaSplashScreenController::OnDisable() {
  if (!videoPlayer) return;
  videoPlayer->loopPointReached.Unsubscribe(ended_);
  videoPlayer->started.Unsubscribe(started_);
  videoPlayer->prepareCompleted.Unsubscribe(prepared_);
}

void VexaSplashScreenController::OnStart() {
  if (splashScreenCamera && settingsSo) splashScreenCamera->backgroundColor = settingsSo->splashScreenColor;
  PlayWhenReady().Forget();
}

engine::Task<void> VexaSplashScreenController::PlayWhenReady() {
  // A capturing predicate is a named local: g++ 12 destroys the captures of a lambda made inside
  // a co_await expression twice (docs/reliability.md).
  co_await engine::WaitUntil([] { return VexaGameCore::State() == CoreState::Loaded; });
  // A player that is gone counts as prepared, which ends the wait; the test after it then leaves
  // without playing.
  auto prepared = [this] { return !videoPlayer || videoPlayer->IsPrepared(); };
  co_await engine::WaitUntil(std::move(prepared));
  if (!videoPlayer) co_return;
  engine::Log::Info("Vexa Video Play");
  videoPlayer->Play();
}

void VexaSplashScreenController::OnPrepared() {
  engine::Log::Info("Vexa Video prepared");
}

engine::Task<void> VexaSplashScreenController::OnStarted() {
  engine::Log::Info("Vexa Video started");
  co_await engine::Frames(5);
  if (splashScreen) splashScreen->Play();
}

engine::Task<void> VexaSplashScreenController::OnLoopPointReached() {
  // The loader polls this flag, so start-up may go on while the steps below are still running.
  VexaGameSettings::Instance()->splashScreenLoaded(true);
  if (videoPlayer) videoPlayer->Pause();  // the last frame stays
  engine::Log::Info("Vexa VideoPlayerOnLoopPointReached");
  // Switched on a frame before the splash layers are hidden, so the two overlap instead of leaving
  // a gap.
  if (revealObject) revealObject->SetActive(true);
  co_await engine::NextFrame();
  if (splashScreen) splashScreen->GetSceneObject().SetActive(false);
  co_await engine::NextFrame();
}
