#pragma once
// What the current run has earned, replaced by a zero tally every time play (re)starts. The win
// panel shows its gold.
#include <cstdint>

struct KoLevelRewards {
  std::int32_t Gems = 0;
  std::int32_t Gold = 0;
};
