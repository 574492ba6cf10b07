#pragma once
// A wavy water surface: every frame each vertex of the mesh gets a height from Perlin noise that
// drifts with time, and the mesh collider is rebuilt from the moved mesh (so what touches the
// water meets the waves). Meant for small grids (a few hundred triangles): the collider's search
// tree is rebuilt every frame.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class Mesh;
class MeshFilter;
}  // namespace engine

class WaterController : public engine::Component {
 public:
  float shakeSpeed = 1.f;                 // how fast the waves change along the mesh; typical 1-3
  engine::Ref<engine::MeshFilter> meshF;  // the surface's mesh holder (the one on this object when unset)

  // The height of vertex `index` at `seconds` since start: 0..1 units.
  static float WaveHeight(int index, float seconds, float shakeSpeed);

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  std::shared_ptr<engine::Mesh> mesh;  // this surface's own copy, so other users of the mesh stay flat
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> triangles;
  int length = 0;
};
