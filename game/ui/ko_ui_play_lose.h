#pragma once
// The lose panel: the ways out of a lost run, offered one after another. The advertisement
// continue is there at once, the gems continue joins after waitFreeRestart ms and the restart /
// end menu after a further waitAdRestart ms (0 s, 2 s, 5 s with the defaults). The panel only
// shows and hides its controls; its buttons call the game controller.
//
// The waits count real time (a lost run may sit behind a paused game clock) and are tested at
// physics steps.
#include <cstdint>
#include <optional>

#include "core/ui/vexa_localized_text.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace KO::Scripts::Ui {

class KoUiPlayLose : public engine::Component {
 public:
  engine::Ref<engine::Button> continueByGenButton;      // continue paid with gems
  engine::Ref<engine::Text> continueByGenButtonText;    // its label: gemsForContinue
  engine::Ref<engine::Button> continueByVideoButton;    // continue after a rewarded advertisement
  engine::Ref<engine::Text> continueByVideoButtonText;  // its label: "Watch an ad"
  engine::Ref<engine::SceneObject> menuRestartOrEnd;    // the restart and end choices
  std::int32_t gemsForContinue = 3;                     // the number shown on the gems button
  std::int32_t waitAdRestart = 3000;                    // ms after the gems offer until the menu shows
  std::int32_t waitFreeRestart = 2000;                  // ms after opening until the gems offer shows
  // Why the run ended ("You hit a barrier", "Time's up"), written each time the panel shows.
  engine::Ref<engine::Text> reasonText;
  // Shown when the gems continue is pressed without the gems for it: what is missing, and the
  // way to the shop.
  engine::Ref<engine::Text> gemsMessageText;
  engine::Ref<engine::SceneObject> gemsShopButton;

  // Starts the opening sequence and returns at once.
  void Open();
  // Stops the pending waits and deactivates the panel's object.
  void Close();
  // The gems button's press: continues through the game controller when the player holds the
  // gems, otherwise says how many are missing and offers the shop (the continue is not made).
  void ContinueByGems();

 protected:
  void OnEnable() override;  // sets the labels and hides the menu
  void OnDisable() override;
  void OnDestroy() override;  // pending steps change nothing afterwards

 private:
  engine::Task<void> OpenAsync();
  engine::Task<void> WaitChain(engine::CancellationToken token);
  void SetLabels();
  void ShowGemsShortfall(bool shown);

  Vexa::VexaCore::Scripts::VexaUi::VexaLanguageListener _language;

  bool _destoyed = false;
  engine::Task<void> _waitFreeRestartTask;
  std::optional<engine::CancellationTokenSource> _waitFreeRestartTaskCancel;
};

}  // namespace KO::Scripts::Ui
