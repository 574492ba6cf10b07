#include "game/flow/ko_timer.h"

#include "engine/time/time.h"
#include "game/flow/ko_game_controller.h"

void KOTimer::OnFixedUpdate() {
  // Time added by combos never lifts the bar above full.
  if (timer > maxTime) timer = maxTime;
  KoGameController* game = KoGameController::Existing();
  if (game == nullptr || game->CurrentState() != GameControllerState::PlayLevel) return;
  timer -= engine::Time::fixedDeltaTime();
  // The timer is not reset here; it keeps its value until the next Reset.
  if (timer <= 0.f) game->Lose();
}
