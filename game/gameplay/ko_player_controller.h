#pragma once
// The running hero during a level: the component on the root of the hero rig ("PlayerWithCamera"),
// which the game controller instantiates under the level's spawn point at every spawn. It owns the
// hero's forward speed and steering switch, switches between the idle and the follow camera, and
// takes the game controller's calls on every change of game state. The rig's collision
// components reach it only through the game controller.
//
// This is the rig's first form: running, standing, dying, the two cameras, barriers and plain
// strikes. Combos, boosts, the hit pose, the hero models and the camera shake come later.
#include "engine/camera/virtual_camera.h"
#include "engine/core/ref.h"
#include "engine/render/light.h"
#include "engine/scene/component.h"
#include "game/gameplay/ko_player_collisions_controller.h"
#include "game/gameplay/ko_player_move.h"
#include "game/gameplay/ko_player_touch_move.h"
#include "game/gameplay/qo_explosive_item.h"

namespace engine {
class SceneObject;
}

class KoPlayerController : public engine::Component {
 public:
  engine::Ref<KoPlayerMove> playerMove;  // forward mover; its speed and state are written here
  // The rig's collision component; the hero model stands under its object.
  engine::Ref<KoPlayerCollisionsController> collisionsController;
  float playerSpeed = 20.f;    // base running speed, units per second
  float boostRiseTime = 2.f;   // seconds of boost added per pickup
  float boostSpeed = 100.f;    // units per second while a boost runs
  float remainingTime = 0.f;   // seconds of boost left; 0 when none runs
  engine::Ref<engine::VirtualCamera> vmPlayerFollowCamera;  // behind and above the running hero
  engine::Ref<engine::VirtualCamera> vmPlayerIdleCamera;    // in front, facing the standing hero
  engine::Ref<engine::Light> vmPlayerIdleCameraLight;       // lights the hero in the idle view
  engine::Ref<KoPlayerTouchMove> playerTouch;               // steering; isMoveAllowed written here

  // Standing: mover Idle, speed 0, steering off.
  void Idle();
  // Running: mover Formward at playerSpeed, steering on.
  void Run();
  // Struck down: mover Idle, speed 0, steering off.
  void Die();
  void ChangePlayerSpeed(float speed);
  // The idle view: follow camera off, idle camera and its light on.
  void IdleCamera();
  // The running view: follow camera on, idle camera and its light off.
  void FollowCamera();
  // The hero ran into a barrier while playing: always taken (true).
  bool CollideWithBarrier();
  // The hero struck `enemy` down: its gold goes to the run's tally and the player's purse, and it
  // is taken off the track. Null does nothing.
  void CollideWithEnemy(QoExplosiveItem* enemy);
  // An enemy is just ahead (the hit pose, later).
  void EarlyTriggerWithEnemy(engine::SceneObject* enemy);

 protected:
  // Start-up: the hero stands.
  void OnStart() override;
};
