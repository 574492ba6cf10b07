#pragma once
// A hero cell's select button: pressing it makes its hero the current hero (and so the lobby hero).
#include "engine/scene/component.h"
#include "game/economy/ko_inventory_and_stats_manager.h"

namespace KO::Scripts::Ui {

class KoPlayerSelectButton : public engine::Component {
 public:
  void Setup(const KoInventoryAndStatsManager::PlayerItem& item) { _item = item; }
  // The button's press action.
  void Click();

  const KoInventoryAndStatsManager::PlayerItem& Item() const { return _item; }

 private:
  KoInventoryAndStatsManager::PlayerItem _item;  // the hero that pressing selects
};

}  // namespace KO::Scripts::Ui
