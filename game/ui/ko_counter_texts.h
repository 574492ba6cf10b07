#pragma once
// Texts that mirror one counter of the inventory (gold, gems, unopened chests): from the moment the
// component starts, the text on the same object shows the counter in decimal, and follows every
// assignment until the component is destroyed. A counter on a screen that is opened late shows the
// current value at once.
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "game/economy/ko_inventory_and_stats_manager.h"

namespace engine {
class Text;
}

namespace KO::Scripts::Ui {

namespace detail {
// Subscribes `text` to `value` for as long as `owner` lives; one error line naming `owner`'s type
// when there is no text.
void MirrorCounter(engine::Component& owner, engine::Text* text,
                   KO::Scripts::ObservableValue<std::int32_t>& value);
}  // namespace detail

// The shared behaviour; `Counter` picks the inventory's value.
template <KO::Scripts::ObservableValue<std::int32_t> KO::Scripts::KoInventoryAndStatsManager::*Counter>
class KoCounterText : public engine::Component {
 protected:
  void OnStart() override {
    _textGui = GetComponent<engine::Text>();
    // During shutdown there is no inventory to mirror (and none must be made).
    KO::Scripts::KoInventoryAndStatsManager* inventory = KO::Scripts::KoInventoryAndStatsManager::Instance();
    if (inventory == nullptr) return;
    detail::MirrorCounter(*this, _textGui.Get(), inventory->*Counter);
  }

 private:
  engine::Ref<engine::Text> _textGui;  // the text on the same object
};

class KoPlayerGoldText : public KoCounterText<&KO::Scripts::KoInventoryAndStatsManager::PlayerGold> {};
class KoPlayerGemsText : public KoCounterText<&KO::Scripts::KoInventoryAndStatsManager::PlayerGems> {};
class KoChestGold : public KoCounterText<&KO::Scripts::KoInventoryAndStatsManager::ChestGold> {};
class KoChestNormal : public KoCounterText<&KO::Scripts::KoInventoryAndStatsManager::ChestNormal> {};

}  // namespace KO::Scripts::Ui
