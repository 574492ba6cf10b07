/*
 * Shows the kind and number of chests that arrived and opens one on request. Setup must come
 * before Open, which chooses gold or normal by the flag stored there; until then the defaults
 * stand for one normal chest.
 */
#include "game/economy/ko_show_new_chest.h"

#include <string>

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/ko_inventory_and_stats_manager.h"
#include "game/ui/ko_ui.h"

namespace KO::Scripts::Shop {

void KoShowNewChest::Setup(bool gold, int count) {
  if (imageGold) imageGold->GetSceneObject().SetActive(gold);
  if (imageNormal) imageNormal->GetSceneObject().SetActive(!gold);
  // fmt rather than "x" + std::string: g++ 12 at -O3 warns (falsely) on that concatenation.
  if (text) text->text = count >= 2 ? fmt::format("x{}", count) : fmt::format("{}", count);
  _gold = gold;
  _count = count;
}

void KoShowNewChest::Open() {
  if (KoInventoryAndStatsManager::HasInstance()) {
    KoInventoryAndStatsManager* inventory = KoInventoryAndStatsManager::Instance();
    if (_gold)
      inventory->OpenChestGold();
    else
      inventory->OpenChestNormal();
  }
  // Runs even without an inventory, so the panel closes although no chest was opened.
  Close();
}

void KoShowNewChest::Close() {
  if (Ui::KoUi::HasInstance()) Ui::KoUi::Instance()->CloseShowNewChest();
}

}  // namespace KO::Scripts::Shop
