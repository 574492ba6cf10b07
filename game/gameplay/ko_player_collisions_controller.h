#pragma once
// On the hero's body (the object the hero model stands under): turns the body's contacts with
// level objects into reports to the game controller, by the other object's tag. Losing and
// winning are the game controller's; this component only forwards.
//
//   "Barriere"    the barrier stops colliding and goes 1 s later; a shielded hero shatters it and
//                 runs on, otherwise CollideWithBarrier(), then Lose() when that says it was taken
//   "SpeedUp"     the pickup goes; the hero's boost, and a shield for the pickup's buffTime
//   "Win"         CollideWithWin(finish)
//   "onboarding"  shows the marker's hint text, continue button and mage, then OnBoardByUser()
//
// The body's collider is a trigger, so level objects are met as trigger entries; solid contacts
// are handled the same way. Enemies are the enemy controller's.
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace engine {
class SceneObject;
}

class KoPlayerCollisionsController : public engine::Component {
 public:
  bool shieldActive = false;  // while a boost's shield lasts: barriers shatter instead of ending the run
  engine::Ref<engine::ParticleSystem> shieldEffect;  // the bubble around the hero while shielded
  engine::RoutineHandle buffRoutine;                 // the running shield routine, or none
  // The rig's own sounds for what the body meets (each may be unset): a boost picked up, a
  // barrier run into without a shield, the finish reached in play.
  engine::Ref<engine::AudioSource> pickupSound;
  engine::Ref<engine::AudioSource> barrierHitSound;
  engine::Ref<engine::AudioSource> winSound;

  // Shattered pieces of a barrier get a push of up to this, per axis, N·s.
  static constexpr float kShatterImpulse = 20.f;

  // One new contact with `other` (the level object's scene object).
  void HandleContact(engine::SceneObject& other);

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  void MeetBarrier(engine::SceneObject& barrier);
  void MeetBoost(engine::SceneObject& pickup);
  engine::Routine Shield(float buffTime);
};
