/*
 * Resolves the other side of a contact to its object and transform, and gives bounds-checked
 * access to the contact points.
 */
#include "engine/physics/collision.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"

namespace engine {

SceneObject& Collision::Object() const {
  return collider->GetSceneObject();
}

Transform& Collision::GetTransform() const {
  return collider->GetTransform();
}

const ContactPoint& Collision::GetContact(int index) const {
  // Exit notifications carry no points, so there even index 0 throws.
  if (index < 0 || index >= ContactCount())
    throw std::out_of_range(fmt::format(
        "contact {} asked for, but this collision has {} contact points; check ContactCount() first", index,
        ContactCount()));
  return contacts[static_cast<std::size_t>(index)];
}

}  // namespace engine
