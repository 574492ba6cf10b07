/*
 * Searches a sphere once at start and gives the bodies found a blast from this object's position,
 * rolling strength, reach and lift anew for each collider.
 */
#include "game/gameplay/qo_explosion.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/application/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

void QoExplosion::OnStart() {
  const glm::vec3 centre = GetTransform().Position();
  for (engine::Collider* hit : engine::Physics::OverlapSphere(centre, radius)) {
    // Leaves the loop instead of skipping one collider, so the order of the results decides who is
    // pushed.
    if (hit->GetSceneObject().CompareTag("Player")) break;
    engine::RigidBody* body = hit->AttachedRigidBody();
    // Scenery without a rigid body cannot be pushed.
    if (body == nullptr) continue;
    const auto power = static_cast<float>(engine::Random::Range(minPower, maxPower));
    const float reach = engine::Random::Range(minRadius, maxRadius);
    const auto up = static_cast<float>(engine::Random::Range(minUp, maxUp));
    body->AddExplosionForce(power, centre, reach, up, engine::ForceMode::Force);
  }
}
