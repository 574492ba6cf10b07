// The two chest panels: the new chest just bought (open one now, or later from the inventory) and
// what a normal chest gave.
#include "content/screens/screen_style.h"
#include "content/screens/screens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/ko_show_new_chest.h"
#include "game/flow/ko_game_controller.h"
#include "game/ui/ko_shop_chest_rewards.h"
#include "game/ui/ko_ui.h"

namespace content::screens {

using engine::UiNode;

namespace {

// The chest's drawn icon, large, in a holder whose image the panel shows or hides.
UiNode ChestPicture(UiNode& parent, const std::string& name, IconArt art) {
  UiNode chest = parent.Empty(name).Size(220, 220).At(0, 110);
  Icon(chest, name + "Icon", art, 220);
  // Fully transparent, so only the icon child is seen. The image is there because the panel's
  // fields point to an Image, and this one gives them the holder rather than the drawn icon.
  chest.Object().AddComponent<engine::Image>()->color = {1, 1, 1, 0};
  chest.Get<engine::Image>()->raycastTarget = false;
  return chest;
}

}  // namespace

void BuildNewChestPanel(KO::Scripts::Ui::KoUi& ui, UiNode& canvas) {
  UiNode root = FullPanel(canvas, "NewChestUi", kDim);
  // The UI keeps the whole full-screen root, so switching it also covers the dim backdrop, the
  // card and the panel component.
  ui.showNewChest = &root.Object();
  auto* panel = root.Object().AddComponent<KO::Scripts::Shop::KoShowNewChest>();
  UiNode card = Card(root, "NewChestCard", 580, 760);
  TopLabel(card, "NewChestTitle", Key{"new_chest.title"}, kTitleSize, 90);
  UiNode normal = ChestPicture(card, "NewChestImageNormal", IconArt::Chest);
  // Both pictures occupy the same spot on the card. The gold one starts inactive so that they do
  // not show on top of each other before the panel has chosen.
  UiNode gold = ChestPicture(card, "NewChestImageGold", IconArt::GoldChest).Active(false);
  panel->imageNormal = normal.Get<engine::Image>();
  panel->imageGold = gold.Get<engine::Image>();
  UiNode count = card.Label("NewChestCountText", "1", 64, kInk)
                     .Size(300, 80)
                     .At(0, -50)
                     .Align(engine::TextAlign::MiddleCenter);
  panel->text = count.Get<engine::Text>();
  // The button listeners copy this reference instead of the raw pointer and test it on every
  // click, so a click does nothing once the reference is empty.
  engine::Ref<KO::Scripts::Shop::KoShowNewChest> show(panel);
  MakeButton(card, "NewChestOpenButton", Key{"new_chest.open"}, kPositive, kWhite, [show] {
    if (show) show->Open();
  }).At(0, -170);
  MakeButton(card, "NewChestCloseButton", Key{"new_chest.later"}, kSecondary, kInk, [show] {
    if (show) show->Close();
  }).At(0, -305);
}

void BuildChestRewardsPanel(KO::Scripts::Ui::KoUi& ui, UiNode& canvas) {
  UiNode root = FullPanel(canvas, "ChestRewardsUi", kDim);
  ui.showChestRewards = &root.Object();
  auto* rewards = root.Object().AddComponent<KO::Scripts::Shop::KoShopChestRewards>();
  UiNode card = Card(root, "ChestRewardCard", 580, 560);
  TopLabel(card, "ChestRewardTitle", Key{"chest.title"}, kTitleSize, 100);
  // The label is created with no text because its wording comes from the key passed to Localize
  // along with it.
  Localize(card.Label("ChestRewardYouGot", "", 40, kInk)
               .Size(400, 60)
               .At(0, 80)
               .Align(engine::TextAlign::MiddleCenter),
           Key{"chest.you_got"});
  UiNode gems = card.Empty("ChestRewardGems").Size(300, 120).At(0, -10);
  Icon(gems, "ChestRewardGemsIcon", kGem, 72).Anchors({0, 0.5f}, {0, 0.5f}).Pivot({0, 0.5f}).At(40, 0);
  UiNode number =
      gems.Label("ChestRewardGemsText", "0", 88, kInk).Stretch().Align(engine::TextAlign::MiddleLeft);
  // Clears the gem icon, which starts at 40 and is 72 wide: it ends at 112, so the number begins
  // 28 further on and has 160 of the row's 300 units left.
  number.Rect().offsetMin.x = 140;
  rewards->numberOfItems = number.Get<engine::Text>();
  // OK closes the panel and, in the lobby, brings the lobby's buttons back.
  UiNode ok = MakeButton(card, "ChestRewardCloseButton", Key{"chest.ok"}, kPositive, kWhite, [] {
                if (!KO::Scripts::Ui::KoUi::HasInstance()) return;
                KO::Scripts::Ui::KoUi::Instance()->CloseChestUINormal();
                if (KoGameController* game = KoGameController::Existing();
                    game != nullptr && game->CurrentState() == GameControllerState::Lobby)
                  KO::Scripts::Ui::KoUi::Instance()->OpenLobbyUi();
              }).At(0, -180);
  // The panel gets the button itself as well, although the click listener is already attached
  // above and does not depend on this field.
  rewards->closeButton = ok.Get<engine::Button>();
}

// Unlike the two panels above, this card has no component of its own. The UI holds both the root
// to switch and the label to fill, so the two pointers set here are the whole connection.
void BuildGoldChestCard(KO::Scripts::Ui::KoUi& ui, UiNode& canvas) {
  // Over the top of the reward stage, so the hero shown below stays in view; it takes no input.
  UiNode root = canvas.Empty("GoldChestCardUi").Stretch().Active(false);
  ui.chestRewardCard = &root.Object();
  UiNode card = root.Panel("GoldChestCard", kCard)
                    .Anchors({0.5f, 1}, {0.5f, 1})
                    .Pivot({0.5f, 1})
                    .Size(640, 200)
                    .At(0, -130);
  RoundCard(card);
  // The root has no image added here, so the card's background is the one switched off for pointer
  // hits.
  card.Get<engine::Image>()->raycastTarget = false;
  TopLabel(card, "GoldChestCardTitle", Key{"chest.gold_title"}, 44, 45, {0.7f, 0.45f, 0.05f, 1.f});
  // Stretched along the card's bottom edge: the width of -40 leaves 600 of the card's 640 units,
  // and the line occupies heights 10 to 130 of its 200, below the title.
  UiNode line = card.Label("GoldChestRewardText", "", 56, kInk)
                    .Anchors({0, 0}, {1, 0})
                    .Pivot({0.5f, 0})
                    .Size(-40, 120)
                    .At(0, 10)
                    .Align(engine::TextAlign::MiddleCenter);
  // The text stays empty until something writes the reward through this pointer.
  ui.chestRewardCardText = line.Get<engine::Text>();
}

}  // namespace content::screens
