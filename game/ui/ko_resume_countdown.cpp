/*
 * Runs the resume count as a small state machine: Begin starts it, OnUpdate derives the digit from
 * elapsed real time, and Stop ends it on every path. Cancel also reopens the pause panel, but only
 * if the game is still paused.
 */
#include "game/ui/ko_resume_countdown.h"

#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/trace.h"
#include "engine/time/time.h"
#include "game/flow/ko_game_controller.h"
#include "game/flow/ko_game_sounds.h"
#include "game/ui/ko_ui.h"

namespace KO::Scripts::Ui {

namespace {
bool Paused() {
  KoGameController* game = KoGameController::Existing();
  return game != nullptr && game->CurrentState() == GameControllerState::PlayLevelPause;
}
}  // namespace

void KoResumeCountdown::Begin() {
  if (running_ || !Paused()) return;
  if (KoUi::HasInstance()) KoUi::Instance()->CloseLevelPauseUi();
  running_ = true;
  elapsed_ = 0.f;
  if (digits) digits->SetActive(true);
  Show(kSteps);
}

void KoResumeCountdown::Cancel() {
  if (!running_) return;
  Stop();
  if (Paused() && KoUi::HasInstance()) KoUi::Instance()->OpenLevelPauseUi();
}

void KoResumeCountdown::Stop() {
  running_ = false;
  // Zero matches no counted digit, so the next Begin's Show(3) is not dropped as a repeat.
  shown_ = 0;
  if (digits) digits->SetActive(false);
}

void KoResumeCountdown::Show(int step) {
  if (step == shown_) return;
  shown_ = step;
  static const char* const kDigits[] = {"", "1", "2", "3"};
  for (auto& text : texts)
    if (text) text->text = kDigits[step];
  engine::AudioSystem::PlayEffect(KoGameSounds::kButtonPress, 0.8f, step == 1 ? 1.5f : 1.f);
  if (engine::Trace::Enabled()) engine::Trace::Write("countdown", {{"step", step}});
}

void KoResumeCountdown::OnUpdate() {
  if (!running_) return;
  if (!Paused()) {  // the game left the pause some other way
    Stop();
    return;
  }
  elapsed_ += engine::Time::unscaledDeltaTime();
  // With 0.6 s steps, 0.5 s gives 3, 0.7 s gives 2, 1.3 s gives 1 and 1.9 s gives 0, which
  // resumes. A long frame may skip digits.
  const int step = kSteps - static_cast<int>(std::floor(elapsed_ / kStepSeconds));
  if (step > 0) {
    Show(step);
    return;
  }
  Stop();
  // Existing() cannot be null here, since Paused() above has just required a controller.
  KoGameController::Existing()->ResumeGameByUser();
}

void KoResumeCountdown::OnApplicationPause(bool paused) {
  if (paused) Cancel();
}

}  // namespace KO::Scripts::Ui
