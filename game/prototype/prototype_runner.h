#pragma once
// What the prototype's two hero controllers (QoVorrinCharacterController and the older
// CharactereController) share: the hero runs along the world x axis while the pointer is dragged,
// turns at corner triggers, collects explosives and coins, and at the finish throws its bag of
// explosives, which goes off in three blasts.
//
// Dragging: a press (mouse button or finger) takes the world point under the pointer 10 units in
// front of the main camera as the drag's start; while held, the current point is taken the same way.
// The hero runs while the two are more than 0.5 units apart. The current point keeps its last value
// after release, so a drag longer than that keeps the hero running until the next press brings the
// two together again; a camera that rides with the hero moves the current point along, so once
// running the hero keeps running.
//
// Each controller class has one `state` shared by all its instances: `stop` until the level
// manager's gameStart(), `stop` again after the finish's blasts (or, for the richer controller, a
// "Kill" contact).
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/singletons/vexa_singleton.h"
#include "engine/anim/animator.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"

namespace engine {
class Collider;
class SceneObject;
class Transform;
}  // namespace engine

enum class gameState { playing = 0, stop = 1 };

// Non-template pieces of the shared behaviour (prototype_runner.cpp).
namespace proto_runner {

// The look rotation of (x, 0, z): the heading the corner turns aim at.
glm::quat FlatLookRotation(glm::vec3 towards);
// Normalised linear interpolation along the shorter arc, t limited to 0..1.
glm::quat Nlerp(glm::quat from, glm::quat to, float t);
// A copy of `effect` at `position` with the template's own rotation, removed after `lifeSeconds`.
void SpawnEffect(const std::shared_ptr<engine::Template>& effect, glm::vec3 position, double lifeSeconds);
// A copy of `effect` at `position` and `rotation`, kept.
void SpawnEffect(const std::shared_ptr<engine::Template>& effect, glm::vec3 position, glm::quat rotation);
// The world drag point of the pointer at `pixels` (10 units in front of the main camera), or
// `fallback` when no main camera is on.
glm::vec3 DragPoint(glm::vec2 pixels, glm::vec3 fallback);

// Everything the hero controllers share, one instantiation per controller class.
class RunnerCore {
 public:
  float speed = 1.f;                            // units per second along world x; levels use 12
  engine::Ref<engine::Transform> target;        // right corners turn toward this point's heading
  engine::Ref<engine::Transform> lefttarget;    // left corners turn toward this one's
  bool rotate = false;                          // turning toward `target`
  bool left = false;                            // turning toward `lefttarget`
  std::shared_ptr<engine::Template> Explosion;  // the blast effect
  engine::Ref<engine::Animator> anim;           // the hero's animator ("Run", "RunSpeed", "Blow", ...)
  engine::Ref<engine::SceneObject> bagThrow;    // the bag thrown at the finish (hidden while running)
  engine::Ref<engine::SceneObject> bagRun;      // the bag carried while running
  engine::Ref<engine::SceneObject> WinUI;       // shown after the finish's third blast
  engine::Ref<engine::SceneObject> LossUI;      // shown when the run is lost

  // For tests and tools: the drag's start and current world points, and whether the hero advances.
  glm::vec3 DragStart() const { return offset; }
  glm::vec3 DragCurrent() const { return curentpos; }
  bool Forward() const { return forward; }
  float LaneMin() const { return minx; }
  float LaneMax() const { return maxx; }
  float TurnSign() const { return t; }

  // Seconds after the finish until QoWin.objectToDestroy goes (plus its own 0.2 s delay), and until
  // the bag is thrown; seconds between the bag's blasts.
  static constexpr float kDestroyAfterWinSeconds = 2.f;
  static constexpr float kThrowAfterWinSeconds = 1.5f;
  static constexpr float kBlastIntervalSeconds = 0.5f;
  static constexpr float kDragDepth = 10.f;       // units in front of the camera
  static constexpr float kDragThreshold = 0.5f;   // units between the drag points before the hero runs
  static constexpr float kLaneHalfWidth = 2.95f;  // units either side of the start's z
  static constexpr float kExplosionLifeSeconds = 2.f;

 protected:
  glm::vec3 curentpos{0.f}, offset{0.f};
  glm::vec3 direction{0.f};  // kept from the original controller; never read
  bool forward = false;
  float minx = 0.f, maxx = 0.f;
  float t = 1.f;

  // The first-frame set-up and the per-frame steps after the tint, for the controller on `self`.
  void StartRun(engine::Component& self);
  void TurnAndDrag(engine::Component& self, gameState& state);
  // Trigger entries shared by both controllers ("right", "left", "SpeedUp", "Coin", "Explosive",
  // "Win"); `host` runs the finish's timed sequences, which end by writing `state`.
  void SharedTrigger(engine::Component& host, engine::Collider& other, gameState* state);
  // A barrier met: the log line, the barrier gone with a blast at `point`, and the punch.
  void BlowUpBarrier(engine::SceneObject& barrier, glm::vec3 point);
  void FireBlowUnlessBlowing();

  engine::Routine DestroyAfter(engine::Ref<engine::SceneObject> object, float seconds, double extraDelay);
  engine::Routine ThrowAfter(engine::Ref<engine::Component> host, float seconds, gameState* state);
  engine::Routine Blasts(engine::Ref<engine::Transform> at, gameState* state);
  engine::Routine ResetSpeedAfter(float seconds);
  engine::Routine ColliderOffFor(engine::Ref<engine::Component> host, float seconds);

  void ChangeSpeed(engine::Component& host, float value);
  void ResetSpeed() { speed = 12.f; }
  void BoxColliderOff(engine::Component& host);
};

}  // namespace proto_runner
