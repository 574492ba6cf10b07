// The pause panel: resume, settings and back to the lobby on a card over the dimmed level.
#include "content/screens/screen_style.h"
#include "content/screens/screens.h"
#include "game/flow/ko_game_controller.h"
#include "game/ui/ko_ui.h"

namespace content::screens {

using engine::UiNode;

void BuildPausePanel(KO::Scripts::Ui::KoUi& ui, UiNode& canvas, const ScreenLinks& links) {
  FadedPanel faded = MakeFadedPanel(canvas, "Pause");
  UiNode card = Card(faded.panel, "PauseCard", 580, 700, -40);
  TopLabel(card, "PauseTitle", Key{"pause.title"}, kTitleSize, 100);
  MakeButton(card, "PauseResumeButton", Key{"pause.resume"}, kPositive, kWhite,
             CallController(&KoGameController::ResumeGameByUser))
      .At(0, 60);
  MakeButton(card, "PauseSettingsButton", Key{"pause.settings"}, kSecondary, kInk,
             SetActiveLater(links.settings, true))
      .At(0, -90);
  MakeButton(card, "PauseLobbyButton", Key{"pause.lobby"}, kPrimary, kInk,
             CallController(&KoGameController::OpenLobby))
      .At(0, -240);

  ui.pauseLevelUi.background = &faded.background.Object();
  ui.pauseLevelUi.ui = &faded.panel.Rect();
}

}  // namespace content::screens
