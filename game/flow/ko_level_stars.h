#pragma once
// Stars earned by play on a won level: one for finishing it, one for a combo of at least
// kComboForStar in the run, one for finishing without a continue. The best so far of each level
// is kept in the save store under "LevelStars_" and the level's scene name ("LevelStars_Level03",
// an int from 0 to 3), written in one call when a win beats it.
#include <string>
#include <string_view>

#include "game/flow/ko_level_rewards.h"

class KoLevelStars {
 public:
  static constexpr int kComboForStar = 5;
  static constexpr int kMaxStars = 3;
  static constexpr std::string_view kKeyPrefix = "LevelStars_";

  // The stars a won run earns, 1 to 3.
  static int Earned(const KoLevelRewards& run);
  static std::string Key(std::string_view sceneName);
  // The best kept for the level, 0 when it was never won (a stored value outside 0..3 reads as
  // the nearest end of that range).
  static int Best(std::string_view sceneName);
  // Keeps `stars` when it beats the best so far; true when it did (and was stored).
  static bool Record(std::string_view sceneName, int stars);
};
