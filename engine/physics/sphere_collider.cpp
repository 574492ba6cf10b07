/*
 * Turns a local centre and radius into a Bullet sphere and answers nearest-point queries, scaling
 * by the largest absolute axis: radius 0.5 under scale (1, -3, 2) becomes 1.5.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>

#include "engine/physics/bullet_bridge.h"
#include "engine/scene/transform.h"

namespace engine {

void SphereCollider::SetCenter(glm::vec3 center) {
  center_ = center;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = std::max(radius, 0.f);
  ShapeChanged();
}

float SphereCollider::WorldRadius() const {
  glm::vec3 s = glm::abs(GetTransform().LossyScale());
  return radius_ * std::max({s.x, s.y, s.z});
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(glm::vec3 scale, bool /*dynamic*/) const {
  glm::vec3 s = glm::abs(scale);
  // The floor keeps a zero radius or scale from making an empty shape.
  return std::make_unique<btSphereShape>(std::max(radius_ * std::max({s.x, s.y, s.z}), 1e-4f));
}

glm::vec3 SphereCollider::ClosestPoint(glm::vec3 worldPoint) const {
  glm::vec3 centre = WorldCentre();
  glm::vec3 d = worldPoint - centre;
  float r = WorldRadius();
  float length = glm::length(d);
  // The inside test also catches the centre itself, where r / length would divide by zero.
  return length <= r ? worldPoint : centre + d * (r / length);
}

}  // namespace engine
