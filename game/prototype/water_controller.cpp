/*
 * Moves a private mesh copy up and down by noise and keeps the collision shape in step. OnStart
 * copies the vertices and triangles and puts the new mesh in the holder; OnUpdate rewrites only y
 * in the kept array and passes it to both mesh and collider. Without a source mesh, OnUpdate does
 * nothing.
 */
#include "game/prototype/water_controller.h"

#include "engine/math/perlin.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

float WaterController::WaveHeight(int index, float seconds, float speed) {
  const float i = static_cast<float>(index);
  // Index 9 at 2 s with speed 1 samples (0.6, 1.8). Both coordinates grow with index and time, so
  // neighbouring vertices drift apart in the noise.
  return engine::Mathf::PerlinNoise((3.f * i + 3.f) * 0.01f * seconds, i * 0.1f * speed * seconds);
}

void WaterController::OnStart() {
  if (!meshF) meshF = GetComponent<engine::MeshFilter>();
  if (!meshF || !meshF->mesh) return;
  const engine::Mesh& original = *meshF->mesh;
  vertices = original.Vertices();
  triangles = original.AllTriangles();
  length = static_cast<int>(vertices.size());
  mesh = std::make_shared<engine::Mesh>(original.Name());
  mesh->SetVertices(vertices);
  mesh->SetUv(original.Uv());
  mesh->SetTriangles(triangles, 0);
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  meshF->mesh = mesh;
}

void WaterController::OnUpdate() {
  if (!mesh) return;
  const float seconds = engine::Time::time();
  for (int i = 0; i < length; ++i)
    vertices[static_cast<std::size_t>(i)].y = WaveHeight(i, seconds, shakeSpeed);
  mesh->SetVertices(vertices);
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  // The collider follows the waves: the old shape goes and one from the moved mesh takes its place.
  auto* collider = GetComponent<engine::MeshCollider>();
  if (collider == nullptr) collider = GetSceneObject().AddComponent<engine::MeshCollider>();
  collider->SetMesh(vertices, triangles);
}
