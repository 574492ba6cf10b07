#pragma once
// A sphere: for round pickups and for cheap, stable rolling pieces.
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  glm::vec3 Center() const { return center_; }  // local units
  void SetCenter(glm::vec3 center);
  float Radius() const { return radius_; }  // local units, scaled by the largest world-scale axis
  void SetRadius(float radius);

  glm::vec3 ClosestPoint(glm::vec3 worldPoint) const override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(glm::vec3 scale, bool dynamic) const override;
  glm::vec3 ShapeCentre() const override { return center_; }

 private:
  float WorldRadius() const;
  glm::vec3 center_{0.f};
  float radius_ = 0.5f;
};

}  // namespace engine
