/*
 * Fills the texts of two panels from the game controller: one run's results, and progress over the
 * level catalogue. Both components work alike: enabling subscribes to language changes and
 * refreshes at once, and disabling drops the subscription, so a change made while hidden is picked
 * up by the refresh of the next enable.
 */
#include "game/ui/ko_win_run_summary.h"

#include <fmt/format.h>

#include "core/settings/vexa_strings.h"
#include "game/flow/ko_game_controller.h"
#include "game/flow/ko_level_stars.h"

namespace KO::Scripts::Ui {

// No clamping is needed: 5 of 3 gives three filled stars, -1 of 3 three empty ones, and an `of` of
// 0 an empty string.
std::string KoWinRunSummary::StarsLine(int stars, int of) {
  std::string line;
  for (int i = 0; i < of; ++i) {
    if (i > 0) line += ' ';
    line += i < stars ? "\u2605" : "\u2606";
  }
  return line;
}

void KoWinRunSummary::OnEnable() {
  // The callback holds a reference it can test, not a bare `this`, and skips the refresh once that
  // reference is empty.
  engine::Ref<KoWinRunSummary> self(this);
  _language = Vexa::VexaCore::Scripts::VexaUi::VexaLanguageListener([self] {
    if (self) self->Refresh();
  });
  Refresh();
}

void KoWinRunSummary::OnDisable() {
  _language.Reset();
}

void KoWinRunSummary::Refresh() {
  const KoGameController* game = KoGameController::Existing();
  // With no controller the texts keep what they last showed.
  if (game == nullptr) return;
  const KoLevelRewards& run = game->LevelRewards();
  if (starsText) starsText->text = StarsLine(run.Stars, KoLevelStars::kMaxStars);
  if (newBest) newBest->SetActive(run.NewBestStars);
  if (strikesText) strikesText->text = std::to_string(run.Strikes);
  if (bestComboText) bestComboText->text = std::to_string(run.BestCombo);
  if (timeText) timeText->text = VexaStrings::Format("win.seconds", run.Seconds);
}

void KoLobbyProgress::OnEnable() {
  engine::Ref<KoLobbyProgress> self(this);
  _language = Vexa::VexaCore::Scripts::VexaUi::VexaLanguageListener([self] {
    if (self) self->Refresh();
  });
  Refresh();
}

void KoLobbyProgress::OnDisable() {
  _language.Reset();
}

void KoLobbyProgress::Refresh() {
  const KoGameController* game = KoGameController::Existing();
  if (game == nullptr) return;
  // The catalogue counts from 0; players count from 1.
  if (levelText) levelText->text = VexaStrings::Format("lobby.next_level", game->Levels.CurrentLevel() + 1);
  if (starsText) {
    int kept = 0;
    // Bests are looked up by scene name, so two catalogue entries sharing a scene would each add
    // the same stars.
    for (const KoGameLevel& level : game->Levels.levels) kept += KoLevelStars::Best(level.sceneName);
    const int most = KoLevelStars::kMaxStars * static_cast<int>(game->Levels.levels.size());
    starsText->text = fmt::format("\u2605 {} / {}", kept, most);
  }
}

}  // namespace KO::Scripts::Ui
