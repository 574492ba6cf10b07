#pragma once
// The shop's singleton in the game scene: sets up the first-days offer when it starts, answers
// that offer with the function-unavailable notice, and offers two chest grants that take no
// payment (for controls the scene may bind to them).
#include "core/singletons/vexa_singleton.h"
#include "engine/core/ref.h"

namespace KO::Scripts::Shop {

class KoShopSpecialFirstStartDayMoneyChest;

class KoSop : public VexaSingleton<KoSop> {
 public:
  engine::Ref<KoShopSpecialFirstStartDayMoneyChest> specialFirstStartDayMoneyChest;  // on the shop screen

  // The function-unavailable notice; no balance changes.
  void BuySpecialFirstStartDayMoneyChest();
  // Three normal chests, free, and the new-chest panel for them.
  void BuyChestX3Normal();
  // One gold chest, free, and the new-chest panel for it.
  void BuyChestGold();

 protected:
  // Sets up the first-days offer; calls the base first (it does nothing).
  void OnStart() override;
};

}  // namespace KO::Scripts::Shop
