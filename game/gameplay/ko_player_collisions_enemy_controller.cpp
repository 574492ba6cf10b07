/*
 * Passes contacts with objects tagged "Enemy" to the game controller and drops the rest, keeping
 * no state of its own.
 */
#include "game/gameplay/ko_player_collisions_enemy_controller.h"

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/scene/scene_object.h"
#include "game/flow/ko_game_controller.h"

void KoPlayerCollisionsEnemyController::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.collider == nullptr) return;
  engine::SceneObject& other = collision.collider->GetSceneObject();
  if (!other.CompareTag("Enemy")) return;
  if (KoGameController* game = KoGameController::Existing()) game->CollideWithEnemy(&other);
}

// The report repeats for as long as the overlap lasts, so its receiver has to bear repeats, as
// HitAnimation does by only refilling its time.
void KoPlayerCollisionsEnemyController::OnTriggerStay(engine::Collider& other) {
  engine::SceneObject& object = other.GetSceneObject();
  if (!object.CompareTag("Enemy")) return;
  if (KoGameController* game = KoGameController::Existing()) game->EarlyTriggerWithEnemy(&object);
}
