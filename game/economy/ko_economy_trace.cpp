/*
 * Builds the game's economy trace records. EconomyState takes a snapshot from the inventory
 * manager, and TraceEconomy adds it to the fields of one operation, so it has to be called after
 * that operation's values have changed.
 */
#include "game/economy/ko_economy_trace.h"

#include "engine/core/trace.h"
#include "game/economy/ko_inventory_and_stats_manager.h"

namespace KO::Scripts {

nlohmann::json EconomyState() {
  if (!KoInventoryAndStatsManager::HasInstance()) return nullptr;
  const KoInventoryAndStatsManager* inventory = KoInventoryAndStatsManager::Instance();
  return nlohmann::json{{"gold", inventory->PlayerGold.Value()},
                        {"gems", inventory->PlayerGems.Value()},
                        {"chestNormal", inventory->ChestNormal.Value()},
                        {"chestGold", inventory->ChestGold.Value()},
                        {"heroes", inventory->PlayerHeroes.Value().size()},
                        {"weapons", inventory->PlayerWeapons.Value().size()}};
}

void TraceEconomy(std::string_view what, int price, std::string_view currency, int balance,
                  nlohmann::json extra) {
  if (!engine::Trace::Enabled()) return;
  // The extra fields go in first, so a fixed field of the same name replaces them.
  nlohmann::json fields = std::move(extra);
  fields["what"] = what;
  fields["price"] = price;
  fields["currency"] = currency;
  fields["balance"] = balance;
  // Without an inventory manager the record has no state field at all.
  if (nlohmann::json state = EconomyState(); !state.is_null()) fields["state"] = std::move(state);
  engine::Trace::Write("economy", std::move(fields));
}

}  // namespace KO::Scripts
