/*
 * Rebuilds a mesh as separate physics objects, one for each triangle. SplitMesh is a routine: it
 * may wait a frame first, then gathers the mesh and materials, creates and pushes the pieces with
 * no wait between them, hides the source and waits a second before the optional removal. The
 * pieces carry their own timers, so they do not depend on the source staying.
 */
#include "game/gameplay/qo_triangle_explosion.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/application/random.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

engine::Routine QoTriangleExplosion::SplitMesh(bool destroy) {
  engine::SceneObject& self = GetSceneObject();
  if (self.GetComponent<engine::MeshFilter>() == nullptr ||
      self.GetComponent<engine::SkinnedMeshRenderer>() == nullptr)
    co_await engine::NextFrame();
  // Off before the pieces appear in the same place, so they do not collide with the object they
  // come from.
  if (auto* collider = self.GetComponent<engine::Collider>()) collider->SetEnabled(false);

  std::shared_ptr<engine::Mesh> source;
  std::vector<std::shared_ptr<engine::Material>> materials;
  auto* filter = self.GetComponent<engine::MeshFilter>();
  auto* skinned = self.GetComponent<engine::SkinnedMeshRenderer>();
  // A static mesh wins over a skinned one; with neither, an empty mesh stands in and no pieces
  // come out.
  if (filter != nullptr && filter->mesh)
    source = filter->mesh;
  else if (skinned != nullptr && skinned->sharedMesh)
    source = skinned->sharedMesh;
  else
    source = std::make_shared<engine::Mesh>();
  if (auto* r = self.GetComponent<engine::MeshRenderer>())
    materials = r->SharedMaterials();
  else if (skinned != nullptr)
    materials = skinned->SharedMaterials();

  // Vertices stay in the source's local space, so each piece takes the source's position and
  // rotation to put its triangle where it was.
  const glm::vec3 at = GetTransform().Position();
  const glm::quat turned = GetTransform().Rotation();
  const int particleLayer = engine::Layers::NameToLayer("Particle");
  const auto& vertices = source->Vertices();
  const auto& normals = source->Normals();
  const auto& uv = source->Uv();
  for (int s = 0; s < source->SubMeshCount(); ++s) {
    const std::vector<std::uint32_t> indices = source->GetTriangles(s);
    // The bound skips an incomplete last triangle: 7 indices give triangles at 0 and 3 only.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
      std::vector<glm::vec3> p, n;
      std::vector<glm::vec2> t;
      for (std::size_t k = 0; k < 3; ++k) {
        const std::uint32_t v = indices[i + k];
        p.push_back(vertices[v]);
        // Meshes may lack normals or texture coordinates; an up normal and a zero coordinate fill
        // the gap.
        n.push_back(v < normals.size() ? normals[v] : glm::vec3(0, 1, 0));
        t.push_back(v < uv.size() ? uv[v] : glm::vec2(0.f));
      }
      auto mesh = std::make_shared<engine::Mesh>("Triangle");
      mesh->SetVertices(std::move(p));
      mesh->SetNormals(std::move(n));
      mesh->SetUv(std::move(t));
      // The second triple is the first in reverse winding, so a tumbling piece can be seen from
      // behind.
      mesh->SetTriangles({0, 1, 2, 2, 1, 0}, 0);  // both faces

      // The number restarts in each submesh, so names can repeat; indices 6 to 8 make "Triangle
      // 2".
      auto* piece = engine::SceneObject::Create("Triangle " + std::to_string(i / 3));
      // A negative index means the project has no such layer; the piece then keeps its default
      // one.
      if (particleLayer >= 0) piece->SetLayer(particleLayer);
      piece->GetTransform().SetPosition(at);
      piece->GetTransform().SetRotation(turned);
      auto* renderer = piece->AddComponent<engine::MeshRenderer>();
      // A submesh beyond the end of the material list gets no material set.
      if (static_cast<std::size_t>(s) < materials.size())
        renderer->SetSharedMaterial(materials[static_cast<std::size_t>(s)]);
      piece->AddComponent<engine::MeshFilter>()->mesh = mesh;
      piece->AddComponent<engine::BoxCollider>()->FitToBounds(mesh->GetBounds());
      auto* body = piece->AddComponent<engine::RigidBody>();
      const auto power = static_cast<float>(engine::Random::Range(300, 500));
      // Each piece has its own blast centre, up to half a unit off sideways and never below the
      // source's position, so the pieces scatter unevenly.
      glm::vec3 offset;
      offset.x = engine::Random::Range(-0.5f, 0.5f);
      offset.y = engine::Random::Range(0.f, 0.5f);
      offset.z = engine::Random::Range(-0.5f, 0.5f);
      body->AddExplosionForce(power, at + offset, 5.f, 0.f, engine::ForceMode::Force);
      engine::Destroy(piece, 5.0 + engine::Random::Range(0.f, 5.f));
    }
  }
  // Hidden even when `destroy` is false; the source object then stays, unseen and without its
  // collider.
  if (auto* r = self.GetComponent<engine::Renderer>()) r->SetEnabled(false);
  co_await engine::WaitForSeconds(1.0);
  if (destroy) engine::Destroy(&self);
}
