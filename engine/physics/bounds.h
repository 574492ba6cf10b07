#pragma once
// An axis-aligned box in world space, in metres: what a collider covers, or a mesh's extent.
#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Bounds {
  glm::vec3 center{0.f};
  glm::vec3 extents{0.f};  // half the size on each axis, never negative

  static Bounds FromMinMax(glm::vec3 min, glm::vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

  glm::vec3 Size() const { return extents * 2.f; }
  glm::vec3 Min() const { return center - extents; }
  glm::vec3 Max() const { return center + extents; }
  bool Contains(glm::vec3 p) const {
    return glm::all(glm::lessThanEqual(Min(), p)) && glm::all(glm::lessThanEqual(p, Max()));
  }
  // The point of the box nearest to `p` (p itself when inside).
  glm::vec3 ClosestPoint(glm::vec3 p) const { return glm::clamp(p, Min(), Max()); }
  // Grows the box to take in `p`.
  void Encapsulate(glm::vec3 p) { *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
};

}  // namespace engine
