// The lose panel: the advertisement continue at once, the gems continue after a moment, and the
// restart / lobby menu after that (the panel's own component times them).
#include "content/screens/screen_style.h"
#include "content/screens/screens.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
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

  TopLabel(faded.panel, "LoseTitle", "Out of luck!", 84, 360, kWhite);
  TopLabel(faded.panel, "LoseSubtitle", "Keep your run going?", 44, 460, kWhite);

  // The advertisement continue, with a play sign before its label.
  UiNode ad = MakeButton(faded.panel, "LoseAdContinueButton", "Continue", kAccent, kWhite, [] {
                if (KoGameController::Existing() != nullptr) KoGameController::Instance()->RespawnShowAd().Forget();
              }, 520, 140).At(0, 60);
  auto* adLabel = ad.Object().GetComponentInChildren<engine::Text>(true);
  adLabel->color = kWhite;
  UiNode adIcon = ad.Label("LoseAdIcon", "▶", 44, kWhite)
      .Size(60, 60)
      .At(-135, 0)
      .Align(engine::TextAlign::MiddleCenter);
  auto* adWaiting = ad.Object().AddComponent<KO::Scripts::Ui::KoAdWaitingButton>();
  adWaiting->label = adLabel;
  adWaiting->hiddenWhileWaiting = &adIcon.Object();

  // The gems continue: "Continue" and the price with a gem after it.
  UiNode gems = MakeButton(faded.panel, "LoseGemsContinueButton", "3", kPositive, kWhite,
                           CallController(&KoGameController::RespawnOnRoadAndContinue), 520, 140)
                    .At(0, -110);
  auto* gemsLabel = gems.Object().GetComponentInChildren<engine::Text>(true);
  gemsLabel->style.align = engine::TextAlign::MiddleRight;
  gemsLabel->GetSceneObject().GetComponent<engine::RectTransform>()->offsetMax.x = -100;
  gems.Label("LoseGemsContinueCaption", "Continue", kButtonTextSize, kWhite)
      .Stretch()
      .Align(engine::TextAlign::MiddleLeft)
      .Rect()
      .offsetMin.x = 50;
  Icon(gems, "LoseGemsIcon", kGem, 40).Anchors({1, 0.5f}, {1, 0.5f}).Pivot({1, 0.5f}).At(-48, 0);

  UiNode menu = faded.panel.Empty("LoseMenu").Anchors({0.5f, 0}, {0.5f, 0}).Size(640, 140).At(0, 230);
  MakeButton(menu, "LoseRestartButton", "Restart", kPrimary, kInk, CallController(&KoGameController::Restart), 300, 130)
      .At(-165, 0);
  MakeButton(menu, "LoseEndButton", "Lobby", kSecondary, kInk, CallController(&KoGameController::OpenLobby), 300, 130)
      .At(165, 0);

  lose->continueByVideoButton = ad.Get<engine::Button>();
  lose->continueByVideoButtonText = adLabel;
  lose->continueByGenButton = gems.Get<engine::Button>();
  lose->continueByGenButtonText = gemsLabel;
  lose->menuRestartOrEnd = &menu.Object();

  ui.loseLevelUi.background = &faded.background.Object();
  ui.loseLevelUi.ui = lose;
}

}  // namespace content::screens
