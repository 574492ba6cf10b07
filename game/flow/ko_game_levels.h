#pragma once
// The level catalogue: the level scenes in play order and the persisted index of the level the
// player is on ("CurrentLevel" in the save store, read and written on every access).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene.h"

struct KoGameLevel {
  std::string sceneName;  // the level's scene, e.g. "Level03"
};

class KoGameLevels {
 public:
  static constexpr const char* kCurrentLevelKey = "CurrentLevel";

  std::vector<KoGameLevel> levels;  // index 0 is the first level

  // Not cached: every read takes the stored value (0 when absent), every write stores it at once.
  int CurrentLevel() const;
  void SetCurrentLevel(int level) const;

  // levels[CurrentLevel].sceneName; std::out_of_range when the stored index is past the list.
  std::string GetCurrentSceneName() const;
  // The next level becomes current; past the last one play goes on from the second level.
  void LvlUp();
  // True when the last LvlUp went past the last level: every level has been played through.
  bool LastLvlUpFinishedAll() const { return _finishedAll; }
  // Loads the current level's scene afresh (an open level scene is unloaded first and decides
  // which level is current); `callback` receives the loaded scene. A stored index past the list
  // (levels removed by an update, a damaged value) loads the last level, stores that index and
  // writes one error line naming the stored value; with no levels at all it writes one error line
  // and loads nothing.
  void LoadCurrentLevel(std::function<void(engine::Scene)> callback);
  // Unloads the scene this catalogue last asked to load; `callback` (may be empty) runs when done,
  // at once when that scene is not open.
  void UnloadCurrentLevel(std::function<void()> callback);
  // True when no scene of the catalogue is open (loaded or still being built).
  bool NoLevelSceneInHierarchy() const;
  // The scene name this catalogue last asked to load (empty before the first load).
  const std::string& OpenedSceneName() const { return _openedSceneName; }

 private:
  // A stored index outside the list is brought back into it (see LoadCurrentLevel); false when
  // there are no levels.
  bool MendCurrentLevel() const;

  // Lives as long as this catalogue (a copy gets its own): a scene manager callback holds it
  // weakly and does nothing once the catalogue, and the controller that held it, are gone.
  class Alive {
   public:
    Alive() = default;
    Alive(const Alive&) {}
    Alive& operator=(const Alive&) { return *this; }
    std::weak_ptr<const char> Watch() const { return token_; }

   private:
    std::shared_ptr<const char> token_ = std::make_shared<const char>('\0');
  };

  std::string _openedSceneName;
  bool _finishedAll = false;
  Alive _alive;
};
