/*
 * Writes the stored hero's key into the inventory's current-hero value; without an inventory a
 * press does nothing.
 */
#include "game/ui/ko_player_select_button.h"

namespace KO::Scripts::Ui {

void KoPlayerSelectButton::Click() {
  if (KoInventoryAndStatsManager::HasInstance())
    KoInventoryAndStatsManager::Instance()->PlayerCurrentHero.Set(_item.itemKey);
}

}  // namespace KO::Scripts::Ui
