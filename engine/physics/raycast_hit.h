#pragma once
// Where a ray met a collider.
#include <glm/vec3.hpp>

namespace engine {

class Collider;
class RigidBody;

struct RaycastHit {
  glm::vec3 point{0.f};   // world, metres
  glm::vec3 normal{0.f};  // unit, world: the surface's outward normal at the point
  float distance = 0;     // metres from the ray's origin
  Collider* collider = nullptr;
  RigidBody* rigidBody = nullptr;  // the collider's attached body, or null
};

}  // namespace engine
