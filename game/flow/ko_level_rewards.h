#pragma once
// What the current run has earned, replaced by a zero tally every time play (re)starts. The win
// panel shows it: the gold, the strikes, the best combo, the time played and the stars.
#include <cstdint>

// Why the last run was lost: the lose panel says so.
enum class KoLoseCause { Barrier, Timer };

struct KoLevelRewards {
  std::int32_t Gems = 0;
  std::int32_t Gold = 0;
  std::int32_t Strikes = 0;    // enemies struck down in the run
  std::int32_t BestCombo = 0;  // the longest combo of the run
  float Seconds = 0.f;         // game time spent in play, pauses and hints not counted
  std::int32_t Continues = 0;  // continues taken after a loss (gems or an advertisement)
  std::int32_t Stars = 0;      // set on a win: 1 to 3 (see KoLevelStars)
  bool NewBestStars = false;   // set on a win: the stars beat the level's best so far
};
