/*
 * Turns a capsule's local radius, height and axis into world dimensions for Bullet and for
 * nearest-point queries. The size setters clamp negatives to zero, then report through
 * ShapeChanged. BuildShape and ClosestPoint both size the capsule with WorldSize, so they agree
 * for the same scale.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>

#include "engine/physics/bullet_bridge.h"
#include "engine/scene/transform.h"

namespace engine {

void CapsuleCollider::SetCenter(glm::vec3 center) {
  center_ = center;
  ShapeChanged();
}
void CapsuleCollider::SetRadius(float radius) {
  radius_ = std::max(radius, 0.f);
  ShapeChanged();
}
void CapsuleCollider::SetHeight(float height) {
  height_ = std::max(height, 0.f);
  ShapeChanged();
}
void CapsuleCollider::SetDirection(Axis axis) {
  direction_ = axis;
  ShapeChanged();
}

// The ends are taken out of the scaled height. With radius 0.5, height 2, axis Y and scale (2, 1,
// 3), the radius becomes 1.5 and the half segment 1 - 1.5 clamps to 0, leaving a sphere.
void CapsuleCollider::WorldSize(glm::vec3 scale, float& radius, float& halfSegment) const {
  glm::vec3 s = glm::abs(scale);
  int along = static_cast<int>(direction_);
  float across = std::max(s[(along + 1) % 3], s[(along + 2) % 3]);
  radius = std::max(radius_ * across, 1e-4f);
  halfSegment = std::max(height_ * s[along] * 0.5f - radius, 0.f);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(glm::vec3 scale, bool /*dynamic*/) const {
  float radius = 0, halfSegment = 0;
  WorldSize(scale, radius, halfSegment);
  switch (direction_) {
    case Axis::X:
      return std::make_unique<btCapsuleShapeX>(radius, halfSegment * 2);
    case Axis::Z:
      return std::make_unique<btCapsuleShapeZ>(radius, halfSegment * 2);
    case Axis::Y:
      break;
  }
  return std::make_unique<btCapsuleShape>(radius, halfSegment * 2);
}

glm::vec3 CapsuleCollider::ClosestPoint(glm::vec3 worldPoint) const {
  const Transform& t = GetTransform();
  float radius = 0, halfSegment = 0;
  WorldSize(t.LossyScale(), radius, halfSegment);
  glm::vec3 axis(0.f);
  axis[static_cast<int>(direction_)] = 1.f;
  axis = t.Rotation() * axis;
  glm::vec3 centre = WorldCentre();
  float along = std::clamp(glm::dot(worldPoint - centre, axis), -halfSegment, halfSegment);
  glm::vec3 core = centre + axis * along;
  glm::vec3 d = worldPoint - core;
  float length = glm::length(d);
  // WorldSize keeps the radius at 1e-4 or more, so the division is reached only with a nonzero
  // length.
  return length <= radius ? worldPoint : core + d * (radius / length);
}

}  // namespace engine
