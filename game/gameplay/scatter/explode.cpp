/*
 * Loosens the fragments inside an upright capsule and nudges debris already lying there. An
 * object's state is kept in its name prefix: Run renames a fragment to debris as it gives it a
 * rigid body, so a later Run takes the other branch.
 */
#include "game/gameplay/scatter/explode.h"

#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "game/gameplay/scatter/scatter.h"

namespace KrellScatter {

namespace {
constexpr float kLoosenForce = 2.f;      // newtons over one physics step: fragments mostly drop
constexpr float kDebrisForce = 10.f;     // debris already loose is pushed harder
constexpr float kColliderShrink = 0.4f;  // so loose pieces tumble past each other instead of jamming
}  // namespace

int Explode::Run(glm::vec3 hitPoint, float radius, float height) {
  const std::string fragment = Scatter::FragmentNamePrefix;
  const std::string debris = Scatter::DebrisNamePrefix;
  int loosened = 0;
  // The capsule's axis runs from the hit point straight up by `height`.
  auto found =
      engine::Physics::OverlapCapsule(hitPoint, hitPoint + glm::vec3(0.f, 1.f, 0.f) * height, radius);
  for (engine::Collider* collider : found) {
    engine::SceneObject& object = collider->GetSceneObject();
    const std::string& name = object.Name();
    // rfind with position 0 tests only the start of the name, so it acts as a prefix check.
    if (name.rfind(fragment, 0) == 0) {
      // Only the prefix changes; the rest of the name is kept. Without the rename, the next hit
      // would shrink the box and add a body again.
      object.SetName(debris + name.substr(fragment.size()));
      // Applied once per fragment: a box 1 unit wide becomes 0.4.
      if (auto* box = object.GetComponent<engine::BoxCollider>()) box->SetSize(box->Size() * kColliderShrink);
      auto* body = object.AddComponent<engine::RigidBody>();
      body->AddExplosionForce(kLoosenForce, hitPoint, radius, 0.f, engine::ForceMode::Force);
      ++loosened;
    } else if (name.rfind(debris, 0) == 0) {
      if (auto* body = object.GetComponent<engine::RigidBody>())
        body->AddExplosionForce(kDebrisForce, hitPoint, radius, 0.f, engine::ForceMode::Force);
    }
  }
  // Counts newly loosened fragments only; debris pushed again is not included.
  return loosened;
}

}  // namespace KrellScatter
