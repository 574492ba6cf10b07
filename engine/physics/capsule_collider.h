#pragma once
// A capsule: a cylinder with half-sphere ends, the usual body of a character.
#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };  // the local axis the capsule runs along

  glm::vec3 Center() const { return center_; }  // local units
  void SetCenter(glm::vec3 center);
  float Radius() const { return radius_; }  // local units; scaled by the larger of the other two axes
  void SetRadius(float radius);
  // Full length including both ends, local units (typical character: 2 with radius 0.5). A height
  // below twice the radius gives a sphere.
  float Height() const { return height_; }
  void SetHeight(float height);
  Axis Direction() const { return direction_; }
  void SetDirection(Axis axis);

  glm::vec3 ClosestPoint(glm::vec3 worldPoint) const override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(glm::vec3 scale, bool dynamic) const override;
  glm::vec3 ShapeCentre() const override { return center_; }

 private:
  // Radius and half the length of the middle segment, in world units, for `scale`.
  void WorldSize(glm::vec3 scale, float& radius, float& halfSegment) const;
  glm::vec3 center_{0.f};
  float radius_ = 0.5f;
  float height_ = 2.f;
  Axis direction_ = Axis::Y;
};

}  // namespace engine
