/*
 * Serves the shop's unpaid actions: the notice for the first-days offer and two chest grants. A
 * grant adds the chests, traces the new count and commits the save transaction, and only then
 * opens the panel.
 */
#include "game/economy/ko_sop.h"

#include "engine/save/save_store.h"
#include "game/economy/ko_economy_trace.h"
#include "game/economy/ko_inventory_and_stats_manager.h"
#include "game/economy/ko_shop_special_first_start_day_money_chest.h"
#include "game/ui/ko_ui.h"

namespace KO::Scripts::Shop {

void KoSop::OnStart() {
  VexaSingleton<KoSop>::OnStart();
  if (specialFirstStartDayMoneyChest) specialFirstStartDayMoneyChest->Setup();
}

void KoSop::BuySpecialFirstStartDayMoneyChest() {
  // The offer's own press action calls this and checks its window again once this returns.
  if (Ui::KoUi::HasInstance()) Ui::KoUi::Instance()->OpenFunctionalUnavailable();
}

void KoSop::BuyChestX3Normal() {
  if (!KoInventoryAndStatsManager::HasInstance()) return;
  KoInventoryAndStatsManager* inventory = KoInventoryAndStatsManager::Instance();
  engine::SaveTransaction transaction(engine::SaveStore::Current());
  // A grant has no refusal for a full count; the limit is left to AddSaturating. The trace gives
  // the 3 asked for as the amount and the count read back afterwards as the balance.
  KoInventoryAndStatsManager::AddSaturating(inventory->ChestNormal, 3);
  TraceEconomy("grant 3 normal chests", 0, "ChestNormal", inventory->ChestNormal.Value(), {{"amount", 3}});
  transaction.Commit();
  if (Ui::KoUi::HasInstance()) Ui::KoUi::Instance()->OpenShowNewChest(false, 3);
}

void KoSop::BuyChestGold() {
  if (!KoInventoryAndStatsManager::HasInstance()) return;
  KoInventoryAndStatsManager* inventory = KoInventoryAndStatsManager::Instance();
  engine::SaveTransaction transaction(engine::SaveStore::Current());
  KoInventoryAndStatsManager::AddSaturating(inventory->ChestGold, 1);
  // The price of 0 tells this entry from a bought gold chest, which is traced with the offer's
  // price.
  TraceEconomy("grant gold chest", 0, "ChestGold", inventory->ChestGold.Value(), {{"amount", 1}});
  transaction.Commit();
  if (Ui::KoUi::HasInstance()) Ui::KoUi::Instance()->OpenShowNewChest(true, 1);
}

}  // namespace KO::Scripts::Shop
