/*
 * Joins the engine's callbacks to the shared runner helpers, which get this hero and its
 * class-wide `state`; only the barrier contact is worked out here.
 */
#include "game/prototype/charactere_controller.h"

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/gameplay/qo_explosive_item.h"
#include "game/prototype/game_manager.h"

void CharactereController::OnStart() {
  VexaSingleton::OnStart();
  StartRun(*this);
  // `state` is static and outlives a scene load, so it is reset here; otherwise a reloaded level
  // would begin already playing.
  state = gameState::stop;
}

void CharactereController::OnUpdate() {
  TurnAndDrag(*this, state);
}

void CharactereController::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.collider == nullptr) return;
  engine::SceneObject& other = collision.collider->GetSceneObject();
  if (!other.CompareTag("Barriere")) return;
  // Without contact points, the barrier's own position serves as the blast point.
  const glm::vec3 point =
      collision.contacts.empty() ? other.GetTransform().Position() : collision.contacts[0].point;
  BlowUpBarrier(other, point);
  if (auto* cost = other.GetComponent<QoExplosiveItem>())
    GameManager::Instance()->removeExplosiveAmount(cost->numberOfExplsoivesToBombard);
  FireBlowUnlessBlowing();
}

void CharactereController::OnTriggerEnter(engine::Collider& other) {
  SharedTrigger(*this, other, &state);
}
