#pragma once
// The shop's offers as the designer lists them in content/data/shop.json:
//
//   {"offers": [{"button": "ShopNormalChestButton", "label": "Chest", "chestType": "STANDARDX1",
//                "saleType": "GOLD", "itemPrice": 150}, ...],
//    "specialOffer": {"button": "ShopSpecialOfferButton", "label": "Starter pack",
//                     "specialFirstStartDays": 3}}
//
// A bad file (missing, not JSON, a field of the wrong kind, a negative price) is reported with the
// file, the field and the reason, and the built-in offers are used. An offer whose chest kind or
// currency is unknown is kept with `known` false: the shop shows it and its press does nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/economy/ko_shop_item.h"

namespace KO::Scripts::Shop {

struct KoShopOffer {
  std::string button;  // the offer button's object name, e.g. "ShopGoldChestButton"
  std::string label;   // what it sells, shown on the button ("Gold chest")
  ChestType chestType = ChestType::STANDARDX1;
  SaleType saleType = SaleType::GOLD;
  std::int32_t itemPrice = 0;
  bool known = true;  // false: the chest kind or the currency is not one the game sells
};

struct KoShopOffers {
  std::vector<KoShopOffer> offers;
  std::string specialButton = "ShopSpecialOfferButton";
  std::string specialLabel = "Starter pack";
  std::int32_t specialFirstStartDays = 3;

  // content/data/shop.json ("shop"), or the built-in offers after one error line.
  static KoShopOffers Load();
  // `data` read from `file` (named in error lines).
  static KoShopOffers Parse(const nlohmann::json& data, std::string_view file);
  // One normal chest for 150 gold, three for 400 gold, a gold chest for 30 gems, the first-days
  // offer for 3 days.
  static KoShopOffers BuiltIn();
};

}  // namespace KO::Scripts::Shop
