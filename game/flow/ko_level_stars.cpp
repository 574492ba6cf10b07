/*
 * Scores a won run and keeps each level's best in the save store, which Record changes only for a
 * higher score.
 */
#include "game/flow/ko_level_stars.h"

#include <algorithm>

#include "engine/save/save_store.h"

int KoLevelStars::Earned(const KoLevelRewards& run) {
  // A combo of 6 with one continue earns 1 + 1 + 0 = 2.
  return 1 + (run.BestCombo >= kComboForStar ? 1 : 0) + (run.Continues == 0 ? 1 : 0);
}

std::string KoLevelStars::Key(std::string_view sceneName) {
  return std::string(kKeyPrefix) + std::string(sceneName);
}

int KoLevelStars::Best(std::string_view sceneName) {
  return std::clamp(engine::SaveStore::Current().GetInt(Key(sceneName), 0), 0, kMaxStars);
}

bool KoLevelStars::Record(std::string_view sceneName, int stars) {
  stars = std::clamp(stars, 0, kMaxStars);
  // Equalling the best is not a new record, and 0 is never stored because Best is at least 0.
  if (stars <= Best(sceneName)) return false;
  return engine::SaveStore::Current().SetInt(Key(sceneName), stars);
}
