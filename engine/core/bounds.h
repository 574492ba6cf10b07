#pragma once
// An axis-aligned box as centre and half size, in world or local units: what a collider covers, a
// mesh's extent, what a camera must see.
#include <glm/glm.hpp>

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
  // Grows the box to take in `p`, or another box.
  void Encapsulate(glm::vec3 p) { *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
  void Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
  }
  // The box around this box carried by `matrix` (rotations make it larger, never smaller).
  Bounds Transformed(const glm::mat4& matrix) const {
    glm::vec3 c = glm::vec3(matrix * glm::vec4(center, 1.f));
    glm::mat3 abs{glm::abs(glm::vec3(matrix[0])), glm::abs(glm::vec3(matrix[1])),
                  glm::abs(glm::vec3(matrix[2]))};
    return {c, abs * extents};
  }
};

}  // namespace engine
