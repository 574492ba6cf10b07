/*
 * Routes solid contacts and trigger entries alike into Meet, which picks the item's fate from the
 * tag of what it met and ignores other tags.
 */
#include "game/prototype/collectables.h"

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

void Collectables::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.collider) Meet(collision.collider->GetSceneObject());
}

void Collectables::OnTriggerEnter(engine::Collider& other) {
  Meet(other.GetSceneObject());
}

void Collectables::Meet(engine::SceneObject& other) {
  if (other.CompareTag("Barriere")) {
    GetTransform().SetParent(nullptr, true);
  } else if (other.CompareTag("water")) {
    GetSceneObject().SetActive(false);
  } else if (other.CompareTag("Finish")) {
    // Let go first, so the item no longer hangs under the hero during the 0.2 seconds until it is
    // destroyed.
    GetTransform().SetParent(nullptr, true);
    engine::Destroy(&GetSceneObject(), kFinishLifeSeconds);
  }
}
