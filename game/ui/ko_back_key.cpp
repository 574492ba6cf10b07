/*
 * Turns one press of the back key into at most one action. OnUpdate reads the key and Back walks a
 * fixed list of panels, closing the first open one; with none open, the game controller's state
 * decides between pausing, resuming and counting down. Settings is simply deactivated, while the
 * other panels close through KoUi or the controller.
 */
#include "game/ui/ko_back_key.h"

#include "engine/core/trace.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "game/flow/ko_game_controller.h"
#include "game/ui/ko_resume_countdown.h"
#include "game/ui/ko_ui.h"

namespace KO::Scripts::Ui {

namespace {
bool Open(const engine::Ref<engine::SceneObject>& panel) {
  return panel && panel->ActiveInHierarchy();
}
}  // namespace

void KoBackKey::OnUpdate() {
  // "escape" on a keyboard; SDL names a phone's Back key "AC Back".
  if (engine::Input::GetKeyDown("escape") || engine::Input::GetKeyDown("ac back")) Back();
}

bool KoBackKey::Back() {
  if (engine::Engine::HasCurrent() && engine::Engine::Current().IsPaused()) return false;
  KoUi* ui = GetComponent<KoUi>();
  KoGameController* game = KoGameController::Existing();
  if (engine::Trace::Enabled()) engine::Trace::Write("back-key", {});
  if (Open(settingsPanel)) {
    settingsPanel->SetActive(false);
    return true;
  }
  if (ui != nullptr) {
    if (Open(ui->functionalUnavailableUi)) {
      ui->CloseFunctionalUnavailable();
      return true;
    }
    if (Open(ui->showChestRewards)) {
      ui->CloseChestUINormal();
      return true;
    }
    if (Open(ui->showNewChest)) {
      ui->CloseShowNewChest();
      return true;
    }
    // These three panels are closed by the controller, so without one they are passed over even
    // when open.
    if (game != nullptr) {
      if (Open(ui->inventoryUi)) {
        game->CloseInventory();
        return true;
      }
      if (Open(ui->heroSelectUi)) {
        game->CloseSelectHero();
        return true;
      }
      if (Open(ui->shopUi)) {
        game->CloseShopUi();
        return true;
      }
    }
  }
  if (game == nullptr) return false;
  switch (game->CurrentState()) {
    case GameControllerState::PlayLevel:
      game->PauseGameByUser();
      return true;
    case GameControllerState::PlayLevelPause:
      // Counting leaves the state at PlayLevelPause, so a second press lands here again and
      // cancels. With no countdown assigned the run resumes at once.
      if (!countdown)
        game->ResumeGameByUser();
      else if (countdown->Running())
        countdown->Cancel();
      else
        countdown->Begin();
      return true;
    default:
      return false;  // the lobby, the start, lose and win panels, a tutorial hint
  }
}

}  // namespace KO::Scripts::Ui
