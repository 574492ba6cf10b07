// Before a run: the whole screen is one tap area with "Tap to start" and the steering hint, over
// the dimmed hero.
#include "content/screens/screen_style.h"
#include "content/screens/screens.h"
#include "engine/ui/text.h"
#include "game/flow/ko_game_controller.h"
#include "game/ui/ko_ui.h"

namespace content::screens {

using engine::UiNode;

void BuildStartLevelPanel(KO::Scripts::Ui::KoUi& ui, UiNode& canvas) {
  FadedPanel faded = MakeFadedPanel(canvas, "StartLevel");
  UiNode tap =
      faded.panel.Button("StartTapArea", "Tap to start", CallController(&KoGameController::StartGameByUser))
          .Stretch()
          .Color(kClear);
  Localize(tap, Key{"start.tap"});
  auto* label = tap.Object().GetComponentInChildren<engine::Text>(true);
  label->style.size = 80;
  label->style.wrap = true;  // a longer translation ("Коснитесь, чтобы начать") takes two lines
  label->color = kWhite;
  TopLabel(faded.panel, "StartHintText", Key{"start.hint"}, 48, 820, kWhite);

  ui.startLevelUi.background = &faded.background.Object();
  ui.startLevelUi.ui = &faded.panel.Rect();
}

}  // namespace content::screens
