#pragma once
// A collider made from a triangle mesh: static ground and walls of any shape, or (convex) a hull
// that rigid bodies can use.
//
// A triangle mesh only collides well as a static or kinematic collider; on a moving (dynamic)
// rigid body it is used as its convex hull. Rebuilding the mesh (SetMesh) rebuilds its search
// tree, which costs roughly a millisecond per few thousand triangles.
#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  // Vertex positions in the object's local units, and a triangle list (three indices each).
  // Throws std::invalid_argument when the index count is not a multiple of three or an index is
  // out of range.
  void SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> triangles);
  const std::vector<glm::vec3>& Vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& Triangles() const { return triangles_; }

  bool Convex() const { return convex_; }
  void SetConvex(bool convex);

  // Nearest point of the mesh's bounds (a mesh has no cheap exact answer).
  glm::vec3 ClosestPoint(glm::vec3 worldPoint) const override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(glm::vec3 scale, bool dynamic) const override;

 private:
  std::vector<glm::vec3> vertices_;
  std::vector<std::uint32_t> triangles_;
  bool convex_ = false;
};

}  // namespace engine
