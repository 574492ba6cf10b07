// The level-won panel: the title, the run's gold, and the button on to the next level.
#include "content/screens/screen_style.h"
#include "content/screens/screens.h"
#include "engine/ui/text.h"
#include "game/flow/ko_game_controller.h"
#include "game/ui/ko_ad_waiting_button.h"
#include "game/ui/ko_ui.h"
#include "game/ui/ko_win_gold_text.h"
#include "game/ui/ko_win_title_text.h"

namespace content::screens {

using engine::UiNode;

void BuildWinPanel(KO::Scripts::Ui::KoUi& ui, UiNode& canvas) {
  FadedPanel faded = MakeFadedPanel(canvas, "Win");
  TopLabel(faded.panel, "WinStars", "★ ★ ★", 96, 330, kCoin);
  TopLabel(faded.panel, "WinTitle", KO::Scripts::Ui::KoWinTitleText::kLevelDone, 80, 460, kWhite)
      .Object()
      .AddComponent<KO::Scripts::Ui::KoWinTitleText>();

  UiNode gold = faded.panel.Empty("WinGold").Size(400, 120).At(0, 60);
  Icon(gold, "WinGoldIcon", kCoin, 64).Anchors({0, 0.5f}, {0, 0.5f}).Pivot({0, 0.5f}).At(40, 0);
  UiNode text = gold.Label("WinGoldText", "+0", 88, kWhite).Stretch().Align(engine::TextAlign::MiddleLeft);
  text.Rect().offsetMin.x = 130;
  text.Object().AddComponent<KO::Scripts::Ui::KoWinGoldText>();

  UiNode next = MakeButton(faded.panel, "WinNextButton", "Next", kPositive, kWhite,
                           CallController(&KoGameController::LoadNextLevelOnWin), 500, 160)
                    .Anchors({0.5f, 0}, {0.5f, 0})
                    .At(0, 330);
  next.Object().GetComponentInChildren<engine::Text>(true)->style.size = 64;
  next.Object().AddComponent<KO::Scripts::Ui::KoAdWaitingButton>();

  ui.winLevelUi.background = &faded.background.Object();
  ui.winLevelUi.ui = &faded.panel.Rect();
}

}  // namespace content::screens
