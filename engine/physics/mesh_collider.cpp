/*
 * Stores a triangle mesh and turns it into a Bullet shape on demand. The setters replace the
 * stored data and then call ShapeChanged(); BuildShape later reads that data, choosing a hull or a
 * triangle tree.
 */
#include "engine/physics/mesh_collider.h"

#include <stdexcept>

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <fmt/format.h>

#include "engine/physics/bullet_bridge.h"

namespace engine {

namespace {

// A triangle-mesh shape that owns its triangles (Bullet's shape only points at them).
struct TriangleStorage {
  std::unique_ptr<btTriangleMesh> mesh;
};
// TriangleStorage comes first among the bases so the triangles exist before Bullet's constructor
// builds its tree from them, and are freed only after the shape is gone.
class OwnedTriangleMeshShape : private TriangleStorage, public btBvhTriangleMeshShape {
 public:
  explicit OwnedTriangleMeshShape(std::unique_ptr<btTriangleMesh> triangles)
      : TriangleStorage{std::move(triangles)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};

}  // namespace

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> triangles) {
  if (triangles.size() % 3 != 0)
    throw std::invalid_argument(fmt::format(
        "MeshCollider::SetMesh needs three indices per triangle, got {} indices", triangles.size()));
  // Both checks run before any member changes, so a throw keeps the earlier mesh, and BuildShape
  // can index vertices_ unchecked.
  for (std::uint32_t index : triangles)
    if (index >= vertices.size())
      throw std::invalid_argument(fmt::format("MeshCollider::SetMesh got index {} for a mesh of {} vertices",
                                              index, vertices.size()));
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
  convex_ = convex;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(glm::vec3 scale, bool dynamic) const {
  using physics_detail::ToBt;
  if (convex_ || dynamic || triangles_.empty()) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which recalcLocalAabb() then does once for all
    // points.
    for (glm::vec3 v : vertices_) hull->addPoint(ToBt(v * scale), false);
    // A collider with no vertices still gets a one-point hull at its origin.
    if (vertices_.empty()) hull->addPoint(btVector3(0, 0, 0), false);
    hull->recalcLocalAabb();
    return hull;
  }
  auto mesh = std::make_unique<btTriangleMesh>();
  for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3)
    mesh->addTriangle(ToBt(vertices_[triangles_[i]] * scale), ToBt(vertices_[triangles_[i + 1]] * scale),
                      ToBt(vertices_[triangles_[i + 2]] * scale));
  return std::make_unique<OwnedTriangleMeshShape>(std::move(mesh));
}

glm::vec3 MeshCollider::ClosestPoint(glm::vec3 worldPoint) const {
  return GetBounds().ClosestPoint(worldPoint);
}

}  // namespace engine
