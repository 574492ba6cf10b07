/*
 * Runs the lose panel, which says why the level was lost and brings in its ways out one after
 * another. Open hides the offers, activates the panel and starts a chain of two waits that reveals
 * them; Close cancels that chain. Enabling the panel refreshes its texts and clears any earlier
 * gem shortage message. A press on the gem offer either continues the run through the game
 * controller or shows the shortage and the way to the shop.
 */
#include "game/ui/ko_ui_play_lose.h"

#include <string>

#include "core/settings/vexa_strings.h"
#include "engine/task/waits.h"
#include "game/economy/ko_balance.h"
#include "game/economy/ko_inventory_and_stats_manager.h"
#include "game/flow/ko_game_controller.h"

namespace KO::Scripts::Ui {

using KO::Scripts::KoBalance;
using KO::Scripts::KoInventoryAndStatsManager;

void KoUiPlayLose::OnEnable() {
  // The texts are rebuilt on enabling because the reason depends on the latest loss.
  SetLabels();
  ShowGemsShortfall(false);
  if (menuRestartOrEnd) menuRestartOrEnd->SetActive(false);
  engine::Ref<KoUiPlayLose> self(this);
  _language = Vexa::VexaCore::Scripts::VexaUi::VexaLanguageListener([self] {
    if (self) self->SetLabels();
  });
}

void KoUiPlayLose::OnDisable() {
  _language.Reset();
}

void KoUiPlayLose::SetLabels() {
  if (continueByGenButtonText) continueByGenButtonText->text = std::to_string(gemsForContinue);
  if (continueByVideoButtonText) continueByVideoButtonText->text = VexaStrings::Get("lose.watch_ad");
  if (reasonText) {
    const KoGameController* game = KoGameController::Existing();
    // Any cause but the timer, and also a missing controller, gives the barrier text.
    const bool timer = game != nullptr && game->LastLoseCause() == KoLoseCause::Timer;
    reasonText->text = VexaStrings::Get(timer ? "lose.reason.timer" : "lose.reason.barrier");
  }
}

void KoUiPlayLose::ShowGemsShortfall(bool shown) {
  if (gemsMessageText) {
    gemsMessageText->GetSceneObject().SetActive(shown);
    // The text is built only when shown, so it carries the gem count of that moment.
    if (shown && KoInventoryAndStatsManager::HasInstance())
      gemsMessageText->text = VexaStrings::Format("lose.need_gems", gemsForContinue,
                                                  KoInventoryAndStatsManager::Instance()->PlayerGems.Value());
  }
  if (gemsShopButton) gemsShopButton->SetActive(shown);
}

// Only checks the balance and hands over to the controller; no gems are taken in this method. With
// 2 gems and a price of 3 the run is not continued and the shortage appears.
void KoUiPlayLose::ContinueByGems() {
  KoGameController* game = KoGameController::Existing();
  if (game == nullptr || !KoInventoryAndStatsManager::HasInstance()) return;
  // The controller's own rule: a continue needs the balance's price in gems (3 as shipped).
  if (KoInventoryAndStatsManager::Instance()->PlayerGems.Value() >= KoBalance::InUse().continueGems) {
    ShowGemsShortfall(false);
    game->RespawnOnRoadAndContinue();
  } else {
    ShowGemsShortfall(true);
  }
}

void KoUiPlayLose::OnDestroy() {
  // WaitChain tests this after its waits, before it touches the buttons.
  _destoyed = true;
}

void KoUiPlayLose::Open() {
  OpenAsync().Forget();
}

void KoUiPlayLose::Close() {
  // Cancelled first, so the chain does not go on to reveal buttons on a closed panel.
  if (_waitFreeRestartTaskCancel) _waitFreeRestartTaskCancel->Cancel();
  GetSceneObject().SetActive(false);
}

engine::Task<void> KoUiPlayLose::OpenAsync() {
  if (continueByGenButton) continueByGenButton->GetSceneObject().SetActive(false);
  if (menuRestartOrEnd) menuRestartOrEnd->SetActive(false);
  GetSceneObject().SetActive(true);

  // An Open while a chain still waits (the panel was opened again without a Close) stops that
  // chain first: two chains would show the offers at two different times.
  if (_waitFreeRestartTaskCancel) _waitFreeRestartTaskCancel->Cancel();
  // A cancelled source stays cancelled, so a new chain needs a new one for its token.
  _waitFreeRestartTaskCancel.emplace();

  _waitFreeRestartTask = WaitChain(_waitFreeRestartTaskCancel->Token());
  try {
    co_await _waitFreeRestartTask;
  } catch (const engine::OperationCanceled&) {
    // Closed (or opened again) while waiting: nothing more to show.
  }
}

// The second wait starts when the first ends, so the times add up: 1000 and 2000 bring the last
// offer at 3000. Both run on real time, so a stopped game clock does not hold the offers back.
engine::Task<void> KoUiPlayLose::WaitChain(engine::CancellationToken token) {
  co_await engine::Delay(waitFreeRestart, engine::DelayKind::Real, engine::Phase::Fixed, token);
  if (_destoyed) co_return;
  if (continueByGenButton) continueByGenButton->GetSceneObject().SetActive(true);

  co_await engine::Delay(waitAdRestart, engine::DelayKind::Real, engine::Phase::Fixed, token);
  if (_destoyed) co_return;
  if (continueByGenButton) continueByGenButton->GetSceneObject().SetActive(true);
  if (menuRestartOrEnd) menuRestartOrEnd->SetActive(true);
}

}  // namespace KO::Scripts::Ui
