#pragma once
// The shop's offers as the designer lists them in content/data/shop.json:
//
//   {"offers": [{"button": "ShopNormalChestButton", "label": "Chest", "chestType": "STANDARDX1",
//                "saleType": "GOLD"}, ...],
//    "specialOffer": {"button": "ShopSpecialOfferButton", "label": "Starter pack",
//                     "specialFirstStartDays": 3}}
//
// Each offer's price is the balance's (content/data/balance.json, "prices" by button name), so
// every number a designer tunes is in one file.
//
// A bad file (missing, not JSON, a field of the wrong kind) is reported with the file, the field
// and the reason, and the built-in offers are used. An offer whose chest kind or currency is
// unknown, or that the balance gives no price, is kept with `known` false: the shop shows it and
// its press does nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/economy/ko_balance.h"
#include "game/economy/ko_shop_item.h"

namespace KO::Scripts::Shop {

struct KoShopOffer {
  std::string button;  // the offer button's object name, e.g. "ShopGoldChestButton"
  std::string label;   // what it sells, shown on the button ("Gold chest")
  ChestType chestType = ChestType::STANDARDX1;
  SaleType saleType = SaleType::GOLD;
  std::int32_t itemPrice = 0;  // from the balance's prices
  bool known = true;           // false: the chest kind or the currency is not one the game sells, or no price
};

struct KoShopOffers {
  std::vector<KoShopOffer> offers;
  std::string specialButton = "ShopSpecialOfferButton";
  std::string specialLabel = "Starter pack";
  std::int32_t specialFirstStartDays = 3;

  // content/data/shop.json ("shop"), or the built-in offers after one error line; priced by the
  // balance in use.
  static KoShopOffers Load();
  // `data` read from `file` (named in error lines), priced by `balance`.
  static KoShopOffers Parse(const nlohmann::json& data, std::string_view file,
                            const KO::Scripts::KoBalance& balance = KO::Scripts::KoBalance::InUse());
  // One normal chest for gold, three for gold, a gold chest for gems (150, 400 and 30 as shipped),
  // the first-days offer for 3 days.
  static KoShopOffers BuiltIn(const KO::Scripts::KoBalance& balance = KO::Scripts::KoBalance::InUse());
};

}  // namespace KO::Scripts::Shop
