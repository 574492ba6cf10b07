#pragma once
// The chest-rewards panel: the number of gems a normal chest just paid. It registers itself as the
// instance when it first becomes active, so its object is active when the scene loads (the screen
// root hides it when it starts).
#include "core/singletons/vexa_singleton.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace KO::Scripts::Shop {

class KoShopChestRewards : public VexaSingleton<KoShopChestRewards> {
 public:
  engine::Ref<engine::Text> numberOfItems;  // the number shown: the gems paid, in decimal
  // The panel's OK: pressable once the panel has stood for its least time (1 s of game time);
  // the panel stays until it is pressed.
  engine::Ref<engine::Button> closeButton;

  // The panel of the game scene, or null; never creates one.
  static KoShopChestRewards* Existing() {
    if (HasInstance()) return Instance();
    return engine::FindFirstObjectOfType<KoShopChestRewards>(true);
  }
};

}  // namespace KO::Scripts::Shop
