/*
 * Gives a button a waiting look while the game controller waits for an ad. OnUpdate polls the
 * controller and calls Show on a change, and OnDisable goes back to the normal look.
 */
#include "game/ui/ko_ad_waiting_button.h"

#include "core/settings/vexa_strings.h"
#include "game/flow/ko_game_controller.h"

namespace KO::Scripts::Ui {

namespace {
bool ControllerWaitsForAd() {
  // No controller counts as not waiting, so the button stays usable.
  KoGameController* controller = KoGameController::Existing();
  return controller != nullptr && controller->WaitingForAd();
}
}  // namespace

void KoAdWaitingButton::OnEnable() {
  if (!button) button = GetComponent<engine::Button>();
  if (!label) label = GetComponentInChildren<engine::Text>(true);
  Show(ControllerWaitsForAd());
}

void KoAdWaitingButton::OnUpdate() {
  const bool waiting = ControllerWaitsForAd();
  if (waiting != _showsWaiting) Show(waiting);
}

void KoAdWaitingButton::OnDisable() {
  Show(false);
}

void KoAdWaitingButton::Show(bool waiting) {
  // Repeated calls must stop here: a second waiting call would save the waiting text and the
  // scaled size as the ones to restore.
  if (waiting == _showsWaiting) return;
  _showsWaiting = waiting;
  if (button) button->interactable = !waiting;
  if (hiddenWhileWaiting) hiddenWhileWaiting->SetActive(!waiting);
  if (!label) return;
  if (waiting) {
    _labelBefore = label->text;
    _sizeBefore = label->style.size;
    label->text = VexaStrings::Get(kWaitingKey);
    label->style.size = _sizeBefore * waitingTextScale;
  } else if (label->text == VexaStrings::Get(kWaitingKey)) {
    label->text = _labelBefore;  // unless something else has written the label meanwhile
    label->style.size = _sizeBefore;
  }
}

}  // namespace KO::Scripts::Ui
