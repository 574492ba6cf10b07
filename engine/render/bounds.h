#pragma once
// An axis-aligned box in world or local units, as centre and half size.
#include <glm/glm.hpp>

namespace engine {

struct Bounds {
  glm::vec3 center{0.f};
  glm::vec3 extents{0.f};  // half the size along each axis

  static Bounds FromMinMax(glm::vec3 min, glm::vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
  glm::vec3 Min() const { return center - extents; }
  glm::vec3 Max() const { return center + extents; }
  glm::vec3 Size() const { return extents * 2.f; }
  void Encapsulate(glm::vec3 point) { *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point)); }
  void Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
  }
  // The box around this box carried by `matrix` (rotations make it larger, never smaller).
  Bounds Transformed(const glm::mat4& matrix) const {
    glm::vec3 c = glm::vec3(matrix * glm::vec4(center, 1.f));
    glm::mat3 abs{glm::abs(glm::vec3(matrix[0])), glm::abs(glm::vec3(matrix[1])), glm::abs(glm::vec3(matrix[2]))};
    return {c, abs * extents};
  }
};

}  // namespace engine
