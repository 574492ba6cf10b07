/*
 * Polls the game controller's state every frame and turns it into per-level statistics. Because a
 * state lasts many frames, flags make each win, loss and enemy count register once, and play
 * clears the win and loss flags for the next result. Deaths add up over retries until a win or a
 * level load clears them.
 */
#include "game/flow/ko_stat_timer.h"

#include <string>

#include <fmt/format.h>

#include "core/analytics/vexa_analytics.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/time/time.h"
#include "game/economy/ko_inventory_and_stats_manager.h"
#include "game/flow/ko_game_controller.h"

namespace VX {

using State = GameControllerState;

void KoStatTimer::OnUpdate() {
  KoGameController* game = KoGameController::Existing();
  if (game == nullptr) return;
  const State state = game->CurrentState();
  if (state == State::PlayLevel) {
    onTheLevelTimer += engine::Time::deltaTime();
    resultHasBeenSent = false;
    // Going back into play re-arms the death count, so a second loss after a retry adds another
    // death.
    diedRegistered = false;
    // Counted on the first frame of play after a load or a win; the flag keeps a later return to
    // play in the same level from replacing the total.
    if (!numberOfSkeletonsHasBeenNoted) {
      numberOfSkeletonsOnLevel = static_cast<std::int32_t>(engine::FindObjectsWithTag("Enemy").size());
      numberOfSkeletonsHasBeenNoted = true;
    }
  }
  if (state == State::PlayLevelWin && !resultHasBeenSent) {
    engine::Log::Info(fmt::format("{}", onTheLevelTimer));
    // Must come before the resets below, because the records read the timer and the death count.
    SendWinRecords();
    onTheLevelTimer = 0;
    timesDied = 0;
    resultHasBeenSent = true;
    numberOfSkeletonsHasBeenNoted = false;
    engine::Log::Info(fmt::format("Level timer initialized: {}", onTheLevelTimer));
  }
  if (state == State::PlayLevelLose && !diedRegistered) {
    ++timesDied;
    engine::Log::Info(fmt::format("Player has died and death has been registered : {}", timesDied));
    diedRegistered = true;
  }
  if (state == State::LoadingLevel) {
    timesDied = 0;
    numberOfSkeletonsOnLevel = 0;
    numberOfSkeletonsHasBeenNoted = false;
  }
}

// Sends three Complete records under one level name. The level index counts from 0, so once the
// win has moved it on, finishing the first level is reported with the number 1. OnUpdate has
// already found the controller before it calls this.
void KoStatTimer::SendWinRecords() {
  using Record = VexaAnalytics::ProgressEvent;
  // The level has already been advanced by the win.
  const std::string level = "Level  " + std::to_string(KoGameController::Instance()->Levels.CurrentLevel());
  const std::int32_t missed =
      KO::Scripts::KoInventoryAndStatsManager::HasInstance()
          ? KO::Scripts::KoInventoryAndStatsManager::Instance()->numberOfSkeletonsMissed
          : 0;
  // The cast drops the fraction: 42.9 seconds are reported as 42.
  VexaAnalytics::OnProgress(Record{Record::Status::Complete, level, std::string("Time took to complete"),
                                   std::nullopt, static_cast<std::int32_t>(onTheLevelTimer)});
  VexaAnalytics::OnProgress(Record{Record::Status::Complete, level,
                                   std::string("Number of times character died"), std::nullopt, timesDied});
  // The percentage is whole and rounds down: 1 missed of 3 gives 100 / 3 = 33. A level with no
  // enemies reports 0 instead of dividing by zero.
  VexaAnalytics::OnProgress(
      Record{Record::Status::Complete, level,
             fmt::format("Number of skeletons total {} Number of skeletons Missed{}",
                         numberOfSkeletonsOnLevel, missed),
             std::string("Skeletons Missed Percent"),
             numberOfSkeletonsOnLevel == 0 ? 0 : missed * 100 / numberOfSkeletonsOnLevel});
}

}  // namespace VX
