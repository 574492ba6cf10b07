#pragma once
// Meshes made in code for the low-poly look: boxes, flat quads and faceted spheres. Every face
// has its own vertices, so the normals stay flat. Front faces wind so that the cross product of
// the first two edges points outward.
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace engine {

class Primitives {
 public:
  // A box of `size` units centred on the origin; 24 vertices, one submesh.
  static std::shared_ptr<Mesh> Box(glm::vec3 size = glm::vec3(1.f));
  // A quad in the x-z plane facing up (+y), `size` units, centred on the origin.
  static std::shared_ptr<Mesh> Quad(glm::vec2 size = glm::vec2(1.f));
  // A faceted sphere of `radius` with `rings` bands (at least 2) and `segments` around (at least 3).
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int rings = 6, int segments = 8);
};

}  // namespace engine
