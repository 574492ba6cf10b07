// The lose panel: the advertisement continue at once, the gems continue after a moment, and the
// restart / lobby menu after that (the panel's own component times them).
#include "content/screens/screen_style.h"
#include "content/screens/screens.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/economy/ko_balance.h"
#include "game/flow/ko_game_controller.h"
#include "game/ui/ko_ad_waiting_button.h"
#include "game/ui/ko_ui.h"
#include "game/ui/ko_ui_play_lose.h"

namespace content::screens {

using engine::UiNode;

void BuildLosePanel(KO::Scripts::Ui::KoUi& ui, UiNode& canvas) {
  FadedPanel faded = MakeFadedPanel(canvas, "Lose");
  // The panel's component goes on first: its labels are set whenever the panel is shown.
  auto* lose = faded.panel.Object().AddComponent<KO::Scripts::Ui::KoUiPlayLose>();
  lose->gemsForContinue = KO::Scripts::KoBalance::InUse().continueGems;  // the price the controller takes

  TopLabel(faded.panel, "LoseTitle", Key{"lose.title"}, 80, 280, kWhite);
  // Why the run ended: the panel writes it each time it shows.
  UiNode reason = TopLabel(faded.panel, "LoseReasonText", "", 52, 375, {1.f, 0.85f, 0.4f, 1.f});
  TopLabel(faded.panel, "LoseSubtitle", Key{"lose.question"}, 40, 445, kWhite);

  // The advertisement continue, with a play sign before its label (the panel writes the label).
  // The gap under it is kept free for a line about the advertisement being fetched.
  UiNode ad = MakeButton(
                  faded.panel, "LoseAdContinueButton", "", kAccent, kWhite,
                  [] {
                    if (KoGameController::Existing() != nullptr)
                      KoGameController::Instance()->RespawnShowAd().Forget();
                  },
                  560, 140)
                  .At(0, 80);
  auto* adLabel = ad.Object().GetComponentInChildren<engine::Text>(true);
  adLabel->color = kWhite;
  UiNode adIcon =
      ad.Label("LoseAdIcon", "▶", 44, kWhite).Size(60, 60).At(-230, 0).Align(engine::TextAlign::MiddleCenter);
  adLabel->GetSceneObject().GetComponent<engine::RectTransform>()->offsetMin.x = 60;
  auto* adWaiting = ad.Object().AddComponent<KO::Scripts::Ui::KoAdWaitingButton>();
  adWaiting->label = adLabel;
  adWaiting->hiddenWhileWaiting = &adIcon.Object();

  // The gems continue: "Continue" and the price with a gem after it.
  engine::Ref<KO::Scripts::Ui::KoUiPlayLose> panel(lose);
  UiNode gems = MakeButton(
                    faded.panel, "LoseGemsContinueButton", "3", kPositive, kWhite,
                    [panel] {
                      if (panel) panel->ContinueByGems();
                    },
                    560, 140)
                    .At(0, -110);
  auto* gemsLabel = gems.Object().GetComponentInChildren<engine::Text>(true);
  gemsLabel->style.align = engine::TextAlign::MiddleRight;
  gemsLabel->GetSceneObject().GetComponent<engine::RectTransform>()->offsetMax.x = -100;
  UiNode caption = Localize(gems.Label("LoseGemsContinueCaption", "", kButtonTextSize, kWhite)
                                .Stretch()
                                .Align(engine::TextAlign::MiddleLeft),
                            Key{"lose.continue"});
  caption.Rect().offsetMin.x = 50;
  Icon(gems, "LoseGemsIcon", kGem, 40).Anchors({1, 0.5f}, {1, 0.5f}).Pivot({1, 0.5f}).At(-48, 0);

  // Pressed without the gems: what is missing, and the shop.
  UiNode shortfall = faded.panel.Label("LoseGemsMessageText", "", 34, {1.f, 0.8f, 0.75f, 1.f})
                         .Size(660, 50)
                         .At(0, -212)
                         .Align(engine::TextAlign::MiddleCenter)
                         .Active(false);
  UiNode toShop = MakeButton(faded.panel, "LoseGemsShopButton", Key{"lose.to_shop"}, kPrimary, kInk,
                             CallController(&KoGameController::OpenShopUi), 300, 90)
                      .At(0, -290)
                      .Active(false);

  UiNode menu = faded.panel.Empty("LoseMenu").Anchors({0.5f, 0}, {0.5f, 0}).Size(640, 140).At(0, 230);
  MakeButton(menu, "LoseRestartButton", Key{"lose.restart"}, kSecondary, kInk,
             CallController(&KoGameController::Restart), 300, 130)
      .At(-165, 0);
  MakeButton(menu, "LoseEndButton", Key{"lose.lobby"}, kSecondary, kInk,
             CallController(&KoGameController::OpenLobby), 300, 130)
      .At(165, 0);

  lose->continueByVideoButton = ad.Get<engine::Button>();
  lose->continueByVideoButtonText = adLabel;
  lose->continueByGenButton = gems.Get<engine::Button>();
  lose->continueByGenButtonText = gemsLabel;
  lose->menuRestartOrEnd = &menu.Object();
  lose->reasonText = reason.Get<engine::Text>();
  lose->gemsMessageText = shortfall.Get<engine::Text>();
  lose->gemsShopButton = &toShop.Object();

  ui.loseLevelUi.background = &faded.background.Object();
  ui.loseLevelUi.ui = lose;
}

}  // namespace content::screens
