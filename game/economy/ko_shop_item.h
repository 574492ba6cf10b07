#pragma once
// One offer of the shop: a button that sells a kind of chest for a price in gold or gems. The
// designer sets the price, the chest kind and the currency; at start the label shows the price
// and the button gets the purchase that the chest kind calls for.
//
// A purchase runs in full within one press: the chests are added (stored at once), the new-chest
// panel shows them, then the price is taken (stored at once). A balance lower than the price buys
// nothing; the shop's message line then says what is missing (a balance equal to the price is
// enough). Every purchase and every refusal is traced (kind "economy").
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// The currency of an offer.
enum class SaleType : std::int32_t {
  GOLD = 0,
  CRYSTALS = 1,  // gems
};

// What an offer sells.
enum class ChestType : std::int32_t {
  STANDARDX1 = 0,  // one normal chest
  STANDARDX3 = 1,  // three normal chests
  GOLD = 2,        // one gold chest
};

// "STANDARDX1", "GOLD", ...; nothing for a name that is not one.
std::optional<ChestType> ParseChestType(std::string_view name);
std::optional<SaleType> ParseSaleType(std::string_view name);

class KoShopItem : public engine::Component {
 public:
  std::int32_t itemPrice = 0;               // in the currency of saleType; 150 for a normal chest
  engine::Ref<engine::Text> itemPriceText;  // the price label
  ChestType chestType = ChestType::STANDARDX1;
  SaleType saleType = SaleType::GOLD;
  // The shop's message line: why a purchase did not go through. Emptied when the shop opens and
  // after a purchase. May be unset.
  engine::Ref<engine::Text> messageText;

  void BuyChestNormal();
  void BuyChestX3Normal();
  void BuyChestGold();

  const engine::Ref<engine::Button>& Button() const { return button; }

 protected:
  // Shows the price and binds the purchase of the chest kind to the button on this object.
  void OnStart() override;
  // The shop was opened: an old refusal no longer applies.
  void OnEnable() override;

 private:
  // STANDARDX1 and STANDARDX3: `count` normal chests for gold.
  void BuyNormal(int count);
  // A purchase refused because the chest count is at its largest 32-bit value.
  void RefuseFull(std::string_view what, int chests);
  // Says on the shop why the purchase did not go through, and traces it.
  void Refuse(std::string_view what, std::string_view currency, int balance);
  void ShowMessage(std::string message);

  engine::Ref<engine::Button> button;  // the button on the same object, found at start
};
