#pragma once
// An enemy the hero can strike down (tag "Enemy"). It holds the gold a strike pays and the enemy's
// two models: the intact figure, and the same figure pre-broken into its body parts (each a piece
// with a rigid body), hidden until the enemy dies. At start the broken version is moved out of
// the enemy, beside it under the same parent, so it outlives the enemy by its own timer.
//
// Death (DestroyEnemyForce): the collider goes off, the effect and the sound play, the weapon
// goes, the intact model hides and the broken one shows; at the start of the next frame every
// piece gets a random push and spin; the enemy goes 1 s later and the pieces 2 s later.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "engine/task/task.h"

namespace engine {
class SceneObject;
}

class QoExplosiveItem : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> deathParticle;  // played at death (a puff of bone dust)
  engine::Ref<engine::AudioSource> deathSound;        // played at death
  // Gold paid when struck: a random integer from lootNumberMin (inclusive) to lootNumberMax
  // (exclusive; lootNumberMin when the range is empty). Typical 3 to 7.
  int lootNumberMin = 0;
  int lootNumberMax = 0;
  // Explosives a prototype barrier costs the older prototype hero (CharactereController).
  int numberOfExplsoivesToBombard = 0;
  engine::Ref<engine::SceneObject> weapon;                        // destroyed at death
  engine::Ref<engine::SceneObject> destructionReference;          // the pre-broken figure, hidden until death
  engine::Ref<engine::SceneObject> intialModelReference;          // the intact figure, hidden at death
  engine::Ref<engine::Collider> collider;                         // the enemy's own collider, off at death
  std::vector<engine::Ref<engine::RigidBody>> destructionChilds;  // the pieces, collected at start

  // The enemy's death. `force` bounds each component of a piece's push (N·s, -force..force) and
  // `torque` each component of its spin (-torque..torque); the hero passes 100-240 and 20.
  // A second call does nothing.
  void DestroyEnemyForce(float force, float torque);
  bool IsDead() const { return _dead; }

  // Seconds after death until the enemy's object goes, and until its pieces go.
  static constexpr double kEnemyLifeAfterDeath = 1.0;
  static constexpr double kPiecesLifeAfterDeath = 2.0;

 protected:
  void OnStart() override;

 private:
  engine::Task<void> FlingPieces(float force, float torque);

  bool _dead = false;
};
