#pragma once
// The shop's first-days offer: visible for `specialFirstStartDays` days after the player's first
// start ("GameInfo_FirstStart"), then gone. Pressing it shows the function-unavailable notice.
#include <cstdint>

#include "engine/platform/application/date_time.h"
#include "engine/scene/component.h"

namespace KO::Scripts::Shop {

class KoShopSpecialFirstStartDayMoneyChest : public engine::Component {
 public:
  std::int32_t specialFirstStartDays = 3;  // days after the first start that the offer stays

  // Shows the offer's object while the first start plus specialFirstStartDays days is at or
  // after the local time now; once found inside its window the offer stays for this object's life.
  void Setup();
  // The same at a given local time (tests).
  void Setup(engine::DateTime now);
  // The offer's press action.
  void BuySpecialFirstStartDayMoneyChest();

  bool Enabled() const { return _specialFirstStartDayChestEnabled; }

 private:
  bool _specialFirstStartDayChestEnabled = false;
};

}  // namespace KO::Scripts::Shop
