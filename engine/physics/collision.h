#pragma once
// What a contact notification tells a component: the other collider and where the two touch.
#include <span>

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

struct ContactPoint {
  glm::vec3 point{0.f};   // world position, metres, midway between the two surfaces
  glm::vec3 normal{0.f};  // unit, world: points from the other collider towards this one
  float separation = 0;   // metres between the surfaces; negative while they overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// Seen from one side of the pair: `collider` is always the other one. The record and its contact
// points are valid during the notification only; copy what you want to keep.
struct Collision {
  Collider* thisCollider = nullptr;
  Collider* collider = nullptr;    // the other collider
  RigidBody* rigidBody = nullptr;  // the other collider's rigid body, or null when it is static
  // In the order the collision detection keeps them, the first point first (not sorted by depth).
  // Empty in exit notifications.
  std::span<const ContactPoint> contacts;
  glm::vec3 impulse{0.f};  // N·s the solver pushed this side with during the step

  SceneObject& Object() const;      // the other collider's object
  Transform& GetTransform() const;  // the other collider's transform
  int ContactCount() const { return static_cast<int>(contacts.size()); }
  // Throws std::out_of_range for an index outside [0, ContactCount()).
  const ContactPoint& GetContact(int index) const;
};

}  // namespace engine
