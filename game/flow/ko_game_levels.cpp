/*
 * Keeps the current level as an index in the save store and loads or unloads the scene the
 * catalogue gives for it. The opened scene's name is held apart from the index, so a level can
 * still be closed after the index has moved on.
 */
#include "game/flow/ko_game_levels.h"

#include <stdexcept>

#include <fmt/format.h>

#include "core/scenes/vexa_scene_manager.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/save/save_store.h"

int KoGameLevels::CurrentLevel() const {
  return engine::SaveStore::Current().GetInt(kCurrentLevelKey, 0);
}

void KoGameLevels::SetCurrentLevel(int level) const {
  engine::SaveStore::Current().SetInt(kCurrentLevelKey, level);
}

// Throws for an index outside the catalogue; LoadCurrentLevel mends the index before it asks.
std::string KoGameLevels::GetCurrentSceneName() const {
  const int current = CurrentLevel();
  if (current < 0 || current >= static_cast<int>(levels.size()))
    throw std::out_of_range(
        fmt::format("the current level {} is not in the catalogue of {} levels", current, levels.size()));
  return levels[static_cast<std::size_t>(current)].sceneName;
}

void KoGameLevels::LvlUp() {
  SetCurrentLevel(CurrentLevel() + 1);
  // The first level teaches; after the last one play goes on from the second.
  _finishedAll = CurrentLevel() >= static_cast<int>(levels.size());
  if (_finishedAll) SetCurrentLevel(1);
}

bool KoGameLevels::MendCurrentLevel() const {
  if (levels.empty()) {
    engine::Log::Error("the level catalogue is empty: there are no levels to play");
    return false;
  }
  const int stored = CurrentLevel();
  const int count = static_cast<int>(levels.size());
  if (stored >= 0 && stored < count) return true;
  // With 10 levels, -3 becomes 0 and 12 becomes 9, which the log calls level 10.
  const int mended = stored < 0 ? 0 : count - 1;
  engine::Log::Errorf(
      "the stored current level {} is not in the catalogue of {} levels; playing level {} instead", stored,
      count, mended + 1);
  SetCurrentLevel(mended);
  return true;
}

void KoGameLevels::LoadCurrentLevel(std::function<void(engine::Scene)> callback) {
  // An open level scene decides which level is current, and is loaded afresh.
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (!VexaSceneManager::GetSceneIfOpen(levels[i].sceneName)) continue;
    SetCurrentLevel(static_cast<int>(i));
    // Starts over once the scene is closed, until no level scene is open. The watch drops the call
    // if this object has gone meanwhile.
    VexaSceneManager::Unload(levels[i].sceneName, [this, alive = _alive.Watch(), callback] {
      if (!alive.expired()) LoadCurrentLevel(callback);
    });
    return;
  }
  // With an empty catalogue the callback is not called.
  if (!MendCurrentLevel()) return;
  _openedSceneName = GetCurrentSceneName();
  VexaSceneManager::LoadAdditively(_openedSceneName, std::move(callback), false);
}

void KoGameLevels::UnloadCurrentLevel(std::function<void()> callback) {
  if (!_openedSceneName.empty() && engine::Scenes::GetByName(_openedSceneName).IsValid()) {
    VexaSceneManager::Unload(_openedSceneName, std::move(callback));
    return;
  }
  // With nothing to close, the callback runs at once, inside this call.
  if (callback) callback();
}

bool KoGameLevels::NoLevelSceneInHierarchy() const {
  for (const KoGameLevel& level : levels)
    if (engine::Scenes::GetByName(level.sceneName).IsValid()) return false;
  return true;
}
