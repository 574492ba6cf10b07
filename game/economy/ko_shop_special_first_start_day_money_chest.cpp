/*
 * Decides whether the offer's object is active and passes its press on to the shop's singleton.
 * Setup raises a flag that it never lowers, and it runs again after each press.
 */
#include "game/economy/ko_shop_special_first_start_day_money_chest.h"

#include <stdexcept>

#include "engine/scene/scene_object.h"
#include "game/economy/ko_inventory_and_stats_manager.h"
#include "game/economy/ko_sop.h"

namespace KO::Scripts::Shop {

void KoShopSpecialFirstStartDayMoneyChest::Setup() {
  Setup(engine::DateTime::Now());
}

void KoShopSpecialFirstStartDayMoneyChest::Setup(engine::DateTime now) {
  if (KoInventoryAndStatsManager::HasInstance()) {
    const engine::DateTime firstStart = KoInventoryAndStatsManager::Instance()->GameInfoFirstStart();
    bool inside = true;  // a first start so late that the window passes the calendar's end
    try {
      // The last moment counts as inside: with 3 days and a first start on the 1st at 10:00, the
      // offer holds through 10:00 on the 4th.
      inside =
          firstStart.AddTicks(specialFirstStartDays * engine::DateTime::kTicksPerDay).Ticks() >= now.Ticks();
    } catch (const std::out_of_range&) {
      // Past the calendar's end, a window of zero or more days cannot be over yet, while a
      // negative one already is.
      inside = specialFirstStartDays >= 0;
    }
    if (inside) _specialFirstStartDayChestEnabled = true;
  }
  GetSceneObject().SetActive(_specialFirstStartDayChestEnabled);
}

void KoShopSpecialFirstStartDayMoneyChest::BuySpecialFirstStartDayMoneyChest() {
  if (KoSop::HasInstance()) KoSop::Instance()->BuySpecialFirstStartDayMoneyChest();
  Setup();
}

}  // namespace KO::Scripts::Shop
