#pragma once
// A box: the usual collider for props, barriers, debris and flat ground.
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  // Centre and full size in the object's local units (scaled by the object's world scale).
  glm::vec3 Center() const { return center_; }
  void SetCenter(glm::vec3 center);
  glm::vec3 Size() const { return size_; }
  // Each axis at least 0: a flat box (one side 0) still collides, as a very thin slab.
  void SetSize(glm::vec3 size);
  // Takes the centre and size of `localBounds`, for example a mesh's bounds in its own space.
  void FitToBounds(const Bounds& localBounds);

  glm::vec3 ClosestPoint(glm::vec3 worldPoint) const override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(glm::vec3 scale, bool dynamic) const override;
  glm::vec3 ShapeCentre() const override { return center_; }

 private:
  glm::vec3 center_{0.f};
  glm::vec3 size_{1.f};
};

}  // namespace engine
