// The level-won panel: the stars the run earned (and whether they beat the level's best), the
// title, the run's gold, strikes, best combo and time, and the button on to the next level.
#include "content/screens/screen_style.h"
#include "content/screens/screens.h"
#include "engine/ui/text.h"
#include "game/flow/ko_game_controller.h"
#include "game/ui/ko_ad_waiting_button.h"
#include "game/ui/ko_ui.h"
#include "game/ui/ko_win_gold_text.h"
#include "game/ui/ko_win_run_summary.h"
#include "game/ui/ko_win_title_text.h"

namespace content::screens {

using engine::UiNode;

namespace {

// One line of the run's account: the caption at the left, the value at the right.
engine::Text* SummaryRow(UiNode& card, const std::string& stem, const char* key, float y) {
  UiNode row = card.Empty(stem + "Row").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(-64, 64).At(0, y);
  Localize(row.Label(stem + "Caption", "", 40, kInk).Stretch().Align(engine::TextAlign::MiddleLeft),
           Key{key});
  UiNode value = row.Label(stem + "Text", "0", 44, kInk).Stretch().Align(engine::TextAlign::MiddleRight);
  return value.Get<engine::Text>();
}

}  // namespace

void BuildWinPanel(KO::Scripts::Ui::KoUi& ui, UiNode& canvas) {
  FadedPanel faded = MakeFadedPanel(canvas, "Win");
  auto* summary = faded.panel.Object().AddComponent<KO::Scripts::Ui::KoWinRunSummary>();
  UiNode stars = TopLabel(faded.panel, "WinStars", "\u2606 \u2606 \u2606", 110, 250, kCoin);
  UiNode best = TopLabel(faded.panel, "WinNewBestText", Key{"win.new_best"}, 40, 335, {1.f, 0.9f, 0.5f, 1.f});
  // The title names the level done, or every chapter done after the last level.
  TopLabel(faded.panel, "WinTitle", "", 76, 420, kWhite)
      .Object()
      .AddComponent<KO::Scripts::Ui::KoWinTitleText>();

  UiNode gold = faded.panel.Empty("WinGold").Size(400, 120).At(0, 110);
  Icon(gold, "WinGoldIcon", kCoin, 64).Anchors({0, 0.5f}, {0, 0.5f}).Pivot({0, 0.5f}).At(40, 0);
  UiNode text = gold.Label("WinGoldText", "+0", 88, kWhite).Stretch().Align(engine::TextAlign::MiddleLeft);
  text.Rect().offsetMin.x = 130;
  text.Object().AddComponent<KO::Scripts::Ui::KoWinGoldText>();

  UiNode card = Card(faded.panel, "WinSummaryCard", 520, 236, -95);
  summary->strikesText = SummaryRow(card, "WinStrikes", "win.strikes", -16);
  summary->bestComboText = SummaryRow(card, "WinBestCombo", "win.best_combo", -86);
  summary->timeText = SummaryRow(card, "WinTime", "win.time", -156);
  summary->starsText = stars.Get<engine::Text>();
  summary->newBest = &best.Object();

  UiNode next = MakeButton(faded.panel, "WinNextButton", Key{"win.next"}, kPositive, kWhite,
                           CallController(&KoGameController::LoadNextLevelOnWin), 500, 160)
                    .Anchors({0.5f, 0}, {0.5f, 0})
                    .At(0, 250);
  next.Object().GetComponentInChildren<engine::Text>(true)->style.size = 64;
  next.Object().AddComponent<KO::Scripts::Ui::KoAdWaitingButton>();

  ui.winLevelUi.background = &faded.background.Object();
  ui.winLevelUi.ui = &faded.panel.Rect();
}

}  // namespace content::screens
