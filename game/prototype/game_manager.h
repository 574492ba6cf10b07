#pragma once
// The prototype's level manager: the level's panels, its explosives, its score and the level
// number, kept in the engine's small prefs store:
//
//   "current_level"  integer, default 0: the level number, and the name of its scene as decimal
//                    text ("0", "1", ...)
//   "current_score"  integer, default 0: the score over all levels
//
// Its buttons call gameStart (start), retry, next (or loadscene) and goShopping; the hero
// controllers call addExplosiveToCart / removeExplosiveAmount; the hero model's `player` calls
// gameWin and addLevel at the "Finish". It sits on the level's canvas, so score popups made by
// addScore appear on it.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "core/singletons/vexa_singleton.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/scene/template.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class GameManager : public VexaSingleton<GameManager> {
 public:
  static constexpr const char* kCurrentLevelKey = "current_level";
  static constexpr const char* kCurrentScoreKey = "current_score";
  // Scenes with a build index above this are past the last level: next() starts over at "0".
  static constexpr int kLastLevelBuildIndex = 30;
  static constexpr const char* kFirstLevelScene = "0";

  engine::Ref<engine::SceneObject> idlePanel;    // before the start; hidden by gameStart
  engine::Ref<engine::SceneObject> loosePanel;   // shown by gameloose
  engine::Ref<engine::SceneObject> winPanel;     // shown by gameWin
  engine::Ref<engine::SceneObject> ingame;       // the run's panel; hidden by gameloose
  engine::Ref<engine::SceneObject> shopMessage;  // shown for a second by goShopping
  engine::Ref<engine::SceneObject> bag;          // the level's bag object (kept for the designer)
  std::shared_ptr<engine::Template> scorepopup;  // a copy shows where score was made
  engine::Ref<engine::Text> sceneIndex;          // "Level : N"
  engine::Ref<engine::Text> scoreText;           // the level's score
  engine::Ref<engine::Text> globalScore;         // kept for the designer; nothing writes it
  std::int32_t explosiveAmount = 0;              // explosives carried; below 0 the run is lost

  void gameStart();
  void gameloose();
  void gameWin();
  void next();
  void loadscene();
  void retry();
  // A score popup at the screen point of the world `position`.
  void addScore(glm::vec3 position);
  void addExplosiveToCart() { explosiveAmount += 1; }
  void removeExplosiveAmount(int n) { explosiveAmount -= n; }
  void addLevel();
  void goShopping();
  void increementMoney();

  std::int32_t CurrentScore() const { return currentScore; }
  std::int32_t OldScore() const { return oldScore; }

  static constexpr double kLoosePanelDelaySeconds = 0.2;
  static constexpr double kShopMessageSeconds = 1.0;
  static constexpr std::int32_t kCoinScore = 5;

 protected:
  void OnStart() override;  // calls the base version
  void OnUpdate() override;

 private:
  engine::Routine ShowAfter(engine::Ref<engine::SceneObject> object, bool active, double seconds);

  std::int32_t currentScore = 0;
  std::int32_t oldScore = 0;
};
