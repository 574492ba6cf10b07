// The two chest panels: the new chest just bought (open one now, or later from the inventory) and
// what a normal chest gave.
#include "content/screens/screen_style.h"
#include "content/screens/screens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/ko_show_new_chest.h"
#include "game/ui/ko_shop_chest_rewards.h"
#include "game/ui/ko_ui.h"

namespace content::screens {

using engine::UiNode;

namespace {

// The chest's drawn icon, large, in a holder whose image the panel shows or hides.
UiNode ChestPicture(UiNode& parent, const std::string& name, IconArt art) {
  UiNode chest = parent.Empty(name).Size(220, 220).At(0, 110);
  Icon(chest, name + "Icon", art, 220);
  chest.Object().AddComponent<engine::Image>()->color = {1, 1, 1, 0};
  chest.Get<engine::Image>()->raycastTarget = false;
  return chest;
}

}  // namespace

void BuildNewChestPanel(KO::Scripts::Ui::KoUi& ui, UiNode& canvas) {
  UiNode root = FullPanel(canvas, "NewChestUi", kDim);
  ui.showNewChest = &root.Object();
  auto* panel = root.Object().AddComponent<KO::Scripts::Shop::KoShowNewChest>();
  UiNode card = Card(root, "NewChestCard", 580, 760);
  TopLabel(card, "NewChestTitle", "New chest!", kTitleSize, 90);
  UiNode normal = ChestPicture(card, "NewChestImageNormal", IconArt::Chest);
  UiNode gold = ChestPicture(card, "NewChestImageGold", IconArt::GoldChest).Active(false);
  panel->imageNormal = normal.Get<engine::Image>();
  panel->imageGold = gold.Get<engine::Image>();
  UiNode count = card.Label("NewChestCountText", "1", 64, kInk).Size(300, 80).At(0, -50).Align(engine::TextAlign::MiddleCenter);
  panel->text = count.Get<engine::Text>();
  engine::Ref<KO::Scripts::Shop::KoShowNewChest> show(panel);
  MakeButton(card, "NewChestOpenButton", "Open", kPositive, kWhite, [show] {
    if (show) show->Open();
  }).At(0, -170);
  MakeButton(card, "NewChestCloseButton", "Later", kSecondary, kInk, [show] {
    if (show) show->Close();
  }).At(0, -305);
}

void BuildChestRewardsPanel(KO::Scripts::Ui::KoUi& ui, UiNode& canvas) {
  UiNode root = FullPanel(canvas, "ChestRewardsUi", kDim);
  ui.showChestRewards = &root.Object();
  auto* rewards = root.Object().AddComponent<KO::Scripts::Shop::KoShopChestRewards>();
  UiNode card = Card(root, "ChestRewardCard", 580, 560);
  TopLabel(card, "ChestRewardTitle", "Chest opened", kTitleSize, 100);
  card.Label("ChestRewardYouGot", "You got", 40, kInk).Size(400, 60).At(0, 80).Align(engine::TextAlign::MiddleCenter);
  UiNode gems = card.Empty("ChestRewardGems").Size(300, 120).At(0, -10);
  Icon(gems, "ChestRewardGemsIcon", kGem, 72).Anchors({0, 0.5f}, {0, 0.5f}).Pivot({0, 0.5f}).At(40, 0);
  UiNode number = gems.Label("ChestRewardGemsText", "0", 88, kInk).Stretch().Align(engine::TextAlign::MiddleLeft);
  number.Rect().offsetMin.x = 140;
  rewards->numberOfItems = number.Get<engine::Text>();
  MakeButton(card, "ChestRewardCloseButton", "OK", kPositive, kWhite, CallUi(&KO::Scripts::Ui::KoUi::CloseChestUINormal))
      .At(0, -180);
}

}  // namespace content::screens
