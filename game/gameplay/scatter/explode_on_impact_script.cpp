/*
 * Turns the object's first collision into an unbudgeted scatter and hands the contact point and a
 * radius, both read beforehand, to Explode::Run once the fragments exist.
 */
#include "game/gameplay/scatter/explode_on_impact_script.h"

#include <glm/glm.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/scene/scene_object.h"
#include "game/gameplay/scatter/explode.h"
#include "game/gameplay/scatter/scatter.h"

namespace KrellScatter {

void ExplodeOnImpactScript::OnCollisionEnter(const engine::Collision& collision) {
  if (_scattered) return;
  _scattered = true;
  // The record is valid during this call only.
  const glm::vec3 contact =
      collision.contacts.empty() ? GetTransform().Position() : collision.contacts.front().point;
  // The bounds are read before the scatter destroys this object; without a collider the radius is
  // 0.
  auto* own = GetComponent<engine::Collider>();
  const float radius = own != nullptr ? glm::length(own->GetBounds().extents) : 0.f;
  Scatter(0).Run(
      *this, [contact, radius](const Scatter::Stats&) { Explode::Run(contact, radius, 1.f); },
      ScatterCommands::From(GetSceneObject()));
}

}  // namespace KrellScatter
