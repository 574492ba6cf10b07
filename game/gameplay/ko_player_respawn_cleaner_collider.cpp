/*
 * Destroys barriers and enemies that touch its volume while the object is active;
 * ClearAllNearPlayer() switches it on briefly after a spawn.
 */
#include "game/gameplay/ko_player_respawn_cleaner_collider.h"

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/scene/scene_object.h"

void KoPlayerRespawnCleanerCollider::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.collider) Clear(collision.collider->GetSceneObject());
}

void KoPlayerRespawnCleanerCollider::OnTriggerEnter(engine::Collider& other) {
  Clear(other.GetSceneObject());
}

void KoPlayerRespawnCleanerCollider::OnTriggerStay(engine::Collider& other) {
  Clear(other.GetSceneObject());
}

// Objects with other tags are left alone, so road pieces and pickups stay.
void KoPlayerRespawnCleanerCollider::Clear(engine::SceneObject& other) {
  if (other.CompareTag("Barriere") || other.CompareTag("Enemy")) engine::Destroy(&other);
}
