#pragma once
// The prototype's camera holder: which of its two views the level wants (`camState`, written by
// the hero controllers every frame), the speed effect, and a timer and turn flag for the finish.
// It moves no camera itself: the scene's cameras follow `camState`.
#include "core/singletons/vexa_singleton.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"

#include <glm/glm.hpp>

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

enum class CameraState { Idle = 0, Game = 1 };

class CamController : public VexaSingleton<CamController> {
 public:
  glm::vec3 offset{0.f};                         // the game view's offset from `target`, units
  engine::Ref<engine::Transform> target;         // what the views look at (the hero)
  float inputSmooth = 0.1f;                      // smoothing of the views' movement, seconds
  engine::Ref<engine::SceneObject> speedEffect;  // shown for a second by activateSpeed
  engine::Ref<engine::SceneObject> cameraGame;   // the view while running
  engine::Ref<engine::SceneObject> cameraIdle;   // the view before the start and after the finish
  bool canTurn = false;                          // set at the finish (startTurning)
  float timeElapsed = 0.f;                       // seconds; reset by ResetTimer
  float lerpDuration = 12.f;                     // seconds of the finish's turn
  CameraState camState = CameraState::Idle;

  void ResetTimer() { timeElapsed = 0.f; }
  void startTurning() { canTurn = true; }
  void activateSpeed();

  static constexpr double kSpeedEffectSeconds = 1.0;

 protected:
  void OnStart() override;  // calls the base version

 private:
  engine::Routine HideAfter(engine::Ref<engine::SceneObject> object, double seconds);
};
