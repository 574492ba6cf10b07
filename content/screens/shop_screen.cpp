// The shop: the chest offers of content/data/shop.json, each a wide button with what it sells and
// its price beside the currency's icon, the first-days offer below them (shown only in its
// window), the player's balances (the top bar is hidden while the shop is open in the lobby), a
// message line that says why a purchase did not go through, and the way back.
#include <string>

#include "content/screens/screen_style.h"
#include "content/screens/screens.h"
#include "core/settings/vexa_strings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/ko_shop_item.h"
#include "game/economy/ko_shop_offers.h"
#include "game/economy/ko_shop_special_first_start_day_money_chest.h"
#include "game/flow/ko_game_controller.h"
#include "game/ui/ko_counter_texts.h"
#include "game/ui/ko_ui.h"

namespace content::screens {

using engine::UiNode;
using KO::Scripts::Shop::KoShopOffer;
using KO::Scripts::Shop::KoShopOffers;

namespace {

constexpr float kOfferWidth = 620.f;
constexpr float kOfferHeight = 150.f;
constexpr float kOfferGap = 24.f;
constexpr float kFirstOfferTop = 380.f;  // from the top edge to the first offer's centre

template <class Counter>
void Balance(UiNode& shop, const std::string& stem, glm::vec4 colour, float x) {
  UiNode pill = shop.Panel(stem + "Pill", {1.f, 1.f, 1.f, 0.6f})
                    .Anchors({0.5f, 1}, {0.5f, 1})
                    .Size(250, 80)
                    .At(x, -230);
  pill.Get<engine::Image>()->raycastTarget = false;
  RoundPill(pill);
  Icon(pill, stem + "Icon", colour, 44).Anchors({0, 0.5f}, {0, 0.5f}).Pivot({0, 0.5f}).At(18, 0);
  UiNode text = pill.Label(stem + "Text", "0", 44, kInk).Stretch().Align(engine::TextAlign::MiddleLeft);
  text.Rect().offsetMin.x = 78;
  text.Object().AddComponent<Counter>();
}

// An offer's name without "Button", for the names of its parts ("ShopGoldChestPriceText"): only
// buttons carry "Button" in their names.
std::string Stem(std::string name) {
  if (const auto at = name.find("Button"); at != std::string::npos) name.erase(at, 6);
  return name;
}

// A wide offer button: what it sells on the left, the price and the currency's icon on the right.
UiNode OfferButton(UiNode& shop, const std::string& name, const std::string& label, glm::vec4 colour,
                   float fromTop) {
  UiNode button = MakeButton(shop, name, label, colour, kInk, {}, kOfferWidth, kOfferHeight)
                      .Anchors({0.5f, 1}, {0.5f, 1})
                      .At(0, -fromTop);
  UiNode caption(&button.Object().GetComponentInChildren<engine::Text>(true)->GetSceneObject());
  caption.Align(engine::TextAlign::MiddleLeft);
  caption.Rect().offsetMin.x = 36;
  return button;
}

// An offer's caption in the player's language when the strings files name it ("shop.offer." and
// the button's name); an offer the designer added without a text keeps the shop file's label.
void LocalizeOffer(UiNode& button, const std::string& buttonName) {
  const std::string key = "shop.offer." + buttonName;
  if (VexaStrings::Has(key)) Localize(button, Key{key});
}

}  // namespace

void BuildShopScreen(KO::Scripts::Ui::KoUi& ui, UiNode& canvas) {
  UiNode shop = FullPanel(canvas, "ShopUi", kScreen);
  ui.shopUi = &shop.Object();
  TopLabel(shop, "ShopTitle", Key{"shop.title"}, kTitleSize, 120);
  Balance<KO::Scripts::Ui::KoPlayerGoldText>(shop, "ShopGold", kCoin, -140);
  Balance<KO::Scripts::Ui::KoPlayerGemsText>(shop, "ShopGems", kGem, 140);

  const KoShopOffers offers = KoShopOffers::Load();
  const float offerCount = static_cast<float>(offers.offers.size());
  UiNode message = TopLabel(shop, "ShopMessageText", "", 38,
                            kFirstOfferTop + (offerCount + 1) * (kOfferHeight + kOfferGap) - 20,
                            {0.75f, 0.15f, 0.12f, 1.f});

  float fromTop = kFirstOfferTop;
  for (const KoShopOffer& offer : offers.offers) {
    const bool gems = offer.saleType == SaleType::CRYSTALS;
    const std::string stem = Stem(offer.button);
    UiNode button = OfferButton(shop, offer.button, offer.label,
                                offer.chestType == ChestType::GOLD ? kCoin : kPrimary, fromTop);
    LocalizeOffer(button, offer.button);
    Icon(button, stem + "CurrencyIcon", gems ? kGem : kCoin, 52)
        .Anchors({1, 0.5f}, {1, 0.5f})
        .Pivot({1, 0.5f})
        .At(-30, 0);
    UiNode price = button.Label(stem + "PriceText", std::to_string(offer.itemPrice), 52, kInk)
                       .Anchors({1, 0.5f}, {1, 0.5f})
                       .Pivot({1, 0.5f})
                       .Size(200, 80)
                       .At(-96, 0)
                       .Align(engine::TextAlign::MiddleRight);
    auto* item = button.Object().AddComponent<KoShopItem>();
    item->itemPrice = offer.itemPrice;
    item->itemPriceText = price.Get<engine::Text>();
    item->saleType = offer.saleType;
    item->messageText = message.Get<engine::Text>();
    // An offer the game cannot sell binds no purchase.
    item->chestType = offer.known ? offer.chestType : static_cast<ChestType>(-1);
    if (!offer.known) button.Get<engine::Button>()->interactable = false;
    fromTop += kOfferHeight + kOfferGap;
  }

  // The first-days offer: only within its window after the first start.
  UiNode special = OfferButton(shop, offers.specialButton, offers.specialLabel, kPositive, fromTop);
  special.Object().GetComponentInChildren<engine::Text>(true)->color = kWhite;
  LocalizeOffer(special, offers.specialButton);
  Localize(special.Label(Stem(offers.specialButton) + "Badge", "", 36, kWhite)
               .Anchors({1, 0.5f}, {1, 0.5f})
               .Pivot({1, 0.5f})
               .Size(140, 60)
               .At(-30, 0)
               .Align(engine::TextAlign::MiddleRight),
           Key{"shop.new"});
  auto* firstDays = special.Object().AddComponent<KO::Scripts::Shop::KoShopSpecialFirstStartDayMoneyChest>();
  firstDays->specialFirstStartDays = offers.specialFirstStartDays;
  engine::Ref<KO::Scripts::Shop::KoShopSpecialFirstStartDayMoneyChest> offer(firstDays);
  special.OnClick([offer] {
    if (offer) offer->BuySpecialFirstStartDayMoneyChest();
  });

  MakeButton(shop, "ShopCloseButton", Key{"shop.back"}, kSecondary, kInk,
             CallController(&KoGameController::CloseShopUi))
      .Anchors({0.5f, 0}, {0.5f, 0})
      .At(0, 130);
}

}  // namespace content::screens
