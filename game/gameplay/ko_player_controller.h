#pragma once
// The running hero during a level: the component on the root of the hero rig ("PlayerWithCamera"),
// which the game controller instantiates under the level's spawn point at every spawn. It creates
// the chosen hero's model, drives its animator, owns the forward speed and the boost, reacts to
// every enemy struck down (combo, speed steps, effects, gold, extra time, haptics, the enemy's
// shattering), switches between the idle and the follow camera, shakes the follow camera on hits,
// and clears obstacles around a freshly spawned hero. The game controller calls it on every change
// of game state; the rig's collision components reach it only through the game controller.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/ref.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"
#include "engine/task/task.h"
#include "game/gameplay/ko_player_collisions_controller.h"
#include "game/gameplay/ko_player_move.h"
#include "game/gameplay/ko_player_respawn_cleaner_collider.h"
#include "game/gameplay/ko_player_touch_move.h"
#include "game/gameplay/qo_explosive_item.h"

namespace engine {
class SceneObject;
}

class KoPlayerController : public engine::Component {
 public:
  engine::Ref<KoPlayerMove> playerMove;  // forward mover; its speed and state are written here
  // The rig's collision component; the hero model is created under its object.
  engine::Ref<KoPlayerCollisionsController> collisionsController;
  float playerSpeed = 20.f;   // base running speed, units per second
  float boostRiseTime = 2.f;  // seconds of boost added per pickup
  float boostSpeed = 100.f;   // units per second while a boost runs
  float remainingTime = 0.f;  // seconds of boost left; 0 when no boost routine runs
  // Combo effects by combo row, 0-6 (a flash of sparks at the strike); seven are expected.
  std::vector<engine::Ref<engine::ParticleSystem>> psSystem;
  engine::Ref<engine::AudioSource> heroAudioSource;         // the hit sound, played on every strike
  engine::Ref<engine::SceneObject> currentHeroOnScene;      // the hero model made at start
  engine::Ref<engine::Animator> anim;                       // the hero model's animator
  engine::Ref<engine::VirtualCamera> vmPlayerFollowCamera;  // behind and above the running hero
  engine::Ref<engine::VirtualCamera> vmPlayerIdleCamera;    // in front, facing the standing hero
  engine::Ref<engine::Light> vmPlayerIdleCameraLight;       // lights the hero in the idle view
  // The view of a lost run, live from Die() until the next IdleCamera() or FollowCamera(): high
  // in front of the fallen hero, so neither what it ran into nor anything beside the track stands
  // between the lens and the hero. Optional: without it the idle view shows the loss.
  engine::Ref<engine::VirtualCamera> vmPlayerDeathCamera;
  engine::Ref<engine::ParticleSystem> psMoveParticle;                  // the trail while the hero runs
  engine::Ref<KoPlayerTouchMove> playerTouch;                          // steering; isMoveAllowed written here
  engine::Ref<KoPlayerRespawnCleanerCollider> respawnCleanerCollider;  // inactive but right after spawning
  engine::Ref<engine::CameraNoise> _followCameraNoise;  // the follow camera's noise, taken at start
  int currentHeroHitTime = 0;                           // milliseconds left in the hit pose

  // Built when the inventory's current hero has no model template (a plain box figure).
  std::shared_ptr<const engine::Template> fallbackHeroPrefab;
  // Why the next Die() ends the run, for the trace: "timer" unless the barrier code says otherwise.
  std::string loseCause = "timer";

  // Animator parameter ids, computed once.
  static int CurrentHeroWeaponTypeAnimation();               // "WeaponType_int": 0 runs, 12 swings
  static int CurrentHeroMeleeOneHandedSpeedFAnimationVar();  // "Melee_OneHanded_Speed_f": 4
  static int CurrentHeroRunSpeedAnimationVar();              // "Speed_f": mirrors the speed

  static constexpr int kHitPoseMs = 250;  // the pose lasts this long after the last call
  static constexpr int kHitPoseStepMs = 50;
  static constexpr float kShakeGain = 0.5f;  // noise gains during a shake
  static constexpr double kShakeSeconds = 0.5;
  static constexpr int kComboEffects = 7;

  // Standing: mover Idle, speed 0, plain pose, steering off, no alert text.
  void Idle();
  // Running: mover Formward at playerSpeed, plain pose, steering on, no alert text.
  void Run();
  // Struck down: mover Idle, speed 0, steering off, the fall.
  void Die();
  // The mover's speed, mirrored to the animator.
  void ChangePlayerSpeed(float speed);
  // The idle view with its light faded in; the follow camera off.
  void IdleCamera();
  // The running view: follow camera on, idle camera and its light off.
  void FollowCamera();
  // A boost pickup: boostRiseTime more seconds of boost; starts the boost when none runs.
  void CollideWithBoost();
  // The hero ran into a barrier while playing: plain pose; always taken (true).
  bool CollideWithBarrier();
  // An enemy is inside the early trigger: the weapon swings, in play only.
  void EarlyTriggerWithEnemy(engine::SceneObject* enemy);
  // Shows the hit pose until 250 ms after the last call.
  void HitAnimation();
  // The strike: combo, speed, effects, gold, time, haptics and the enemy's shattering. Null or an
  // enemy already dead does nothing.
  void CollideWithEnemy(QoExplosiveItem* enemy);
  // The cleaner volume on for two physics steps.
  engine::Task<void> ClearAllNearPlayer();

 protected:
  void OnStart() override;
  void OnFixedUpdate() override;
  void OnDisable() override;

 private:
  void SpawnHeroModel();
  void SetAnimInt(int id, int value);
  void ClearAlert();
  engine::Task<void> HitPose();
  engine::Task<void> FadeInIdleLight(engine::Ref<engine::Light> light, float target);
  engine::Routine Boost();
  engine::Routine Shake();
};
