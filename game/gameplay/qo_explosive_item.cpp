/*
 * Swaps an intact enemy for its pre-broken figure and flings the pieces. OnStart must have
 * collected the pieces and moved the figure out before a death can fling them; DestroyEnemyForce
 * does the visible swap at once and leaves the pushes and the timed removals to the FlingPieces
 * task.
 */
#include "game/gameplay/qo_explosive_item.h"

#include "engine/engine.h"
#include "engine/platform/application/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/task/waits.h"

void QoExplosiveItem::OnStart() {
  engine::SceneObject* broken = destructionReference.Get();
  if (broken == nullptr) return;
  // Pieces listed beforehand are replaced by those found under the broken figure.
  destructionChilds.clear();
  for (engine::RigidBody* body : broken->GetComponentsInChildren<engine::RigidBody>(true))
    destructionChilds.push_back(body);
  // Beside the enemy rather than under it, so the pieces stay when the enemy goes first.
  broken->GetTransform().SetParent(GetTransform().Parent(), true);
}

void QoExplosiveItem::DestroyEnemyForce(float force, float torque) {
  if (_dead) return;
  // Set before anything else happens, so a repeated strike cannot replay the effects or start a
  // second task.
  _dead = true;
  if (collider) collider->SetEnabled(false);
  if (deathParticle) deathParticle->Play();
  if (deathSound) deathSound->Play();
  if (weapon) engine::Destroy(weapon.Get());
  if (intialModelReference) intialModelReference->SetActive(false);
  if (destructionReference) destructionReference->SetActive(true);
  // Started after the broken figure is shown, and not awaited: the caller carries on while the
  // task waits.
  FlingPieces(force, torque).Forget();
}

engine::Task<void> QoExplosiveItem::FlingPieces(float force, float torque) {
  // The pieces join the physics world when they are shown; push them once they are in it.
  co_await engine::NextFrame(engine::Phase::Early);
  for (const auto& piece : destructionChilds) {
    // A piece may have been destroyed during the wait.
    if (!piece) continue;
    glm::vec3 push;
    // The axes are rolled separately, so with force 100 a push can be up to about 173 long, along
    // a diagonal.
    push.x = engine::Random::Range(-force, force);
    push.y = engine::Random::Range(-force, force);
    push.z = engine::Random::Range(-force, force);
    piece->AddForce(push, engine::ForceMode::Impulse);
    glm::vec3 spin;
    spin.x = engine::Random::Range(-torque, torque);
    spin.y = engine::Random::Range(-torque, torque);
    spin.z = engine::Random::Range(-torque, torque);
    piece->AddTorque(spin, engine::ForceMode::Impulse);
  }
  // The enemy may have gone during the wait; the pieces still get their own removal below. Both
  // delays count from here, a frame after death.
  if (!IsDestroyed()) engine::Destroy(&GetSceneObject(), kEnemyLifeAfterDeath);
  if (destructionReference) engine::Destroy(destructionReference.Get(), kPiecesLifeAfterDeath);
}
