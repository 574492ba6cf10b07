/*
 * Turns a press on an offer's button into a change of the player's inventory. OnStart binds one of
 * three purchases by chest kind, and the two for normal chests share BuyNormal. A purchase checks
 * the balance first, then the room for more chests, and changes the inventory inside one save
 * transaction that it commits last. A refusal returns before that transaction opens, so it leaves
 * the balances alone and only writes the message line and the trace.
 */
#include "game/economy/ko_shop_item.h"

#include <limits>
#include <string>

#include <fmt/format.h>

#include "core/settings/vexa_strings.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/economy/ko_economy_trace.h"
#include "game/economy/ko_inventory_and_stats_manager.h"
#include "game/ui/ko_ui.h"

namespace {

using KO::Scripts::KoInventoryAndStatsManager;
using KO::Scripts::TraceEconomy;
using KO::Scripts::Ui::KoUi;

// Null when there is no inventory manager; both kinds of purchase then return without a message or
// a trace.
KoInventoryAndStatsManager* Inventory() {
  return KoInventoryAndStatsManager::HasInstance() ? KoInventoryAndStatsManager::Instance() : nullptr;
}

void OpenShowNewChest(bool gold, int count) {
  if (KoUi::HasInstance()) KoUi::Instance()->OpenShowNewChest(gold, count);
}

std::string_view CurrencyName(SaleType type) {
  return type == SaleType::GOLD ? "gold" : "gems";
}

}  // namespace

// Names must match exactly, case included: "gold" gives nothing. What an unknown name means is
// left to the caller.
std::optional<ChestType> ParseChestType(std::string_view name) {
  if (name == "STANDARDX1") return ChestType::STANDARDX1;
  if (name == "STANDARDX3") return ChestType::STANDARDX3;
  if (name == "GOLD") return ChestType::GOLD;
  return std::nullopt;
}

std::optional<SaleType> ParseSaleType(std::string_view name) {
  if (name == "GOLD") return SaleType::GOLD;
  if (name == "CRYSTALS") return SaleType::CRYSTALS;
  return std::nullopt;
}

void KoShopItem::OnStart() {
  if (itemPriceText) itemPriceText->text = std::to_string(itemPrice);
  button = GetComponent<engine::Button>();
  if (!button) return;
  // The listeners hold this reference and test it at each press, so a press that comes after the
  // component is destroyed does nothing.
  engine::Ref<KoShopItem> self(this);
  // The purchase is chosen once, from the chest kind held at start, and the label is written once
  // too. itemPrice and saleType are read again at each press, so set all three before start to
  // keep the label and the charge the same.
  switch (chestType) {
    case ChestType::STANDARDX1:
      button->AddListener([self] {
        if (self) self->BuyChestNormal();
      });
      break;
    case ChestType::STANDARDX3:
      button->AddListener([self] {
        if (self) self->BuyChestX3Normal();
      });
      break;
    case ChestType::GOLD:
      button->AddListener([self] {
        if (self) self->BuyChestGold();
      });
      break;
  }
}

void KoShopItem::OnEnable() {
  ShowMessage("");
}

void KoShopItem::BuyChestNormal() {
  BuyNormal(1);
}

void KoShopItem::BuyChestX3Normal() {
  BuyNormal(3);
}

// The room check subtracts the count from the limit instead of adding it to the holding, so the
// check itself cannot overflow. For three chests the largest holding accepted is 2147483644, which
// ends at 2147483647.
void KoShopItem::BuyNormal(int count) {
  KoInventoryAndStatsManager* inventory = Inventory();
  if (inventory == nullptr) return;
  const std::string what = count == 1 ? "buy normal chest" : fmt::format("buy {} normal chests", count);
  // Normal chests are sold for gold only; an offer in gems does nothing.
  if (saleType != SaleType::GOLD) return;
  // Tested before the room for chests, so a player short of gold is told about the gold first. It
  // also keeps the later subtraction from going below zero: 150 gold less a price of 150 leaves 0.
  if (inventory->PlayerGold.Value() < itemPrice) return Refuse(what, "gold", inventory->PlayerGold.Value());
  // Never a price paid for a chest the count cannot hold.
  if (inventory->ChestNormal.Value() > std::numeric_limits<std::int32_t>::max() - count)
    return RefuseFull(what, inventory->ChestNormal.Value());
  // The chests and the price reach the file together or not at all.
  engine::SaveTransaction transaction(engine::SaveStore::Current());
  // Counts chests, not purchases: the three-chest offer adds 3.
  inventory->chestNormalBoughForAllTime += count;
  inventory->ChestNormal.Set(inventory->ChestNormal.Value() + count);
  OpenShowNewChest(false, count);
  inventory->PlayerGold.Set(inventory->PlayerGold.Value() - itemPrice);
  ShowMessage("");
  TraceEconomy(what, itemPrice, "gold", inventory->PlayerGold.Value(),
               {{"chests", inventory->ChestNormal.Value()}, {"amount", count}});
  transaction.Commit();
}

void KoShopItem::BuyChestGold() {
  KoInventoryAndStatsManager* inventory = Inventory();
  if (inventory == nullptr) return;
  // A reference, so the check and the payment below act on the same balance and its subscribers
  // hear of the payment. A sale type other than GOLD pays in gems.
  KO::Scripts::ObservableValue<std::int32_t>& purse =
      saleType == SaleType::GOLD ? inventory->PlayerGold : inventory->PlayerGems;
  if (purse.Value() < itemPrice) return Refuse("buy gold chest", CurrencyName(saleType), purse.Value());
  // One chest is added, so only the maximum itself is full; a holding of 2147483646 still passes.
  if (inventory->ChestGold.Value() == std::numeric_limits<std::int32_t>::max())
    return RefuseFull("buy gold chest", inventory->ChestGold.Value());
  engine::SaveTransaction transaction(engine::SaveStore::Current());
  inventory->ChestGold.Set(inventory->ChestGold.Value() + 1);
  inventory->ChestGoldBoughForAllTime += 1;
  OpenShowNewChest(true, 1);
  purse.Set(purse.Value() - itemPrice);
  ShowMessage("");
  TraceEconomy("buy gold chest", itemPrice, CurrencyName(saleType), purse.Value(),
               {{"chests", inventory->ChestGold.Value()}, {"amount", 1}});
  transaction.Commit();
}

// The player's message looks up the currency's name by saleType, while the trace keeps the plain
// word the caller passed. The two agree because BuyNormal gets here only for gold offers.
void KoShopItem::Refuse(std::string_view what, std::string_view currency, int balance) {
  const char* currencyKey = saleType == SaleType::CRYSTALS ? "currency.gems" : "currency.gold";
  ShowMessage(VexaStrings::Format("shop.not_enough", VexaStrings::Get(currencyKey), itemPrice, balance));
  TraceEconomy(what, itemPrice, currency, balance, {{"refused", fmt::format("not enough {}", currency)}});
}

// The chest count takes the place of the balance in this trace, with "chests" as its unit, since
// money was not the reason.
void KoShopItem::RefuseFull(std::string_view what, int chests) {
  ShowMessage(fmt::format("You cannot hold more chests: you have {}", chests));
  TraceEconomy(what, itemPrice, "chests", chests, {{"refused", "the chest count is at its largest value"}});
}

void KoShopItem::ShowMessage(std::string message) {
  if (messageText) messageText->text = std::move(message);
}
