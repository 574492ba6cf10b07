// The two chest panels: the new chest just bought (open it now or later) and what a normal chest
// gave. Their own components arrive with the shop; until then the open button does nothing.
#include "content/screens/screen_style.h"
#include "content/screens/screens.h"
#include "engine/ui/text.h"
#include "game/ui/ko_ui.h"

namespace content::screens {

using engine::UiNode;

void BuildNewChestPanel(KO::Scripts::Ui::KoUi& ui, UiNode& canvas) {
  UiNode root = FullPanel(canvas, "NewChestUi", kDim);
  ui.showNewChest = &root.Object();
  UiNode card = Card(root, "NewChestCard", 580, 720);
  TopLabel(card, "NewChestTitle", "New chest!", kTitleSize, 100);
  Icon(card, "NewChestImageNormal", kPrimary, 160).At(0, 110);
  Icon(card, "NewChestImageGold", kCoin, 160).At(0, 110).Active(false);
  card.Label("NewChestCountText", "1", 64, kInk).Size(300, 80).At(0, -20).Align(engine::TextAlign::MiddleCenter);
  MakeButton(card, "NewChestOpenButton", "Open", kPositive, kWhite, {}).At(0, -150);
  MakeButton(card, "NewChestCloseButton", "Later", kSecondary, kInk,
             CallUi(&KO::Scripts::Ui::KoUi::CloseShowNewChest))
      .At(0, -290);
}

void BuildChestRewardsPanel(KO::Scripts::Ui::KoUi& ui, UiNode& canvas) {
  UiNode root = FullPanel(canvas, "ChestRewardsUi", kDim);
  ui.showChestRewards = &root.Object();
  UiNode card = Card(root, "ChestRewardCard", 580, 560);
  TopLabel(card, "ChestRewardTitle", "Chest opened", kTitleSize, 100);
  UiNode gems = card.Empty("ChestRewardGems").Size(360, 120).At(0, 20);
  Icon(gems, "ChestRewardGemsIcon", kGem, 64).Anchors({0, 0.5f}, {0, 0.5f}).Pivot({0, 0.5f}).At(40, 0);
  gems.Label("ChestRewardGemsText", "+0", 80, kInk).Stretch().Align(engine::TextAlign::MiddleLeft).Rect().offsetMin.x = 130;
  MakeButton(card, "ChestRewardCloseButton", "OK", kPositive, kWhite, CallUi(&KO::Scripts::Ui::KoUi::CloseChestUINormal))
      .At(0, -180);
}

}  // namespace content::screens
