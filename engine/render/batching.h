#pragma once
// Batching for drawn frames: fewer draw calls for the same picture.
//
// Static batches. A renderer that has kept its place, mesh, materials and layer for kStillFrames
// frames in a row, and draws only opaque submeshes, joins the batches of its submeshes: one per
// look (the material's colours, texture and lighting mode: renderers with copies of one material
// share it), layer and square of the world kCellSize metres wide. A batch's members are baked into
// one world-space mesh, drawn with one draw call. A member that moves, changes its mesh, materials
// (or what they look like) or layer, or stops being drawn leaves at once: its batches are baked
// again without it in the same frame, and it is drawn on its own until it has been still again.
//
// Dynamic batches. Of what is drawn on its own in a view, opaque submeshes of small meshes (at
// most kDynamicVertices corners) with the same look are baked together each frame (the moving
// parts of the figures: a few dozen boxes of a few colours).
//
// A baked mesh has the same corners, normals (the model's normal matrix applied, as the shader
// would) and texture coordinates, and mirrored placements' triangles turned over, so the picture
// is the same.
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/render_device.h"

namespace engine {

class Renderer;
class Material;
class Mesh;
class Texture2D;

// What a material makes of a surface: materials with equal looks draw the same pixels.
struct MaterialLook {
  Color base, emission;
  const Texture2D* texture = nullptr;
  bool unlit = false;
  bool transparent = false;
  // The surface pattern (kind, units per tile, strength, second colour) and the rim light.
  float pattern = 0.f, patternScale = 1.f, patternStrength = 1.f, rim = 0.f;
  Color patternColor;
  static MaterialLook Of(const Material* m);
  bool operator==(const MaterialLook& o) const;
  bool operator<(const MaterialLook& o) const;
};

struct StaticBatch {
  MaterialLook look;
  std::shared_ptr<Material> material;  // a copy with the look, drawn with the mesh
  std::shared_ptr<Mesh> mesh;          // world space
  int layer = 0;
  int cellX = 0, cellZ = 0;
  std::vector<std::pair<Renderer*, int>> members;  // renderer and submesh
  bool broken = false;                             // to be baked again
};

class Batcher {
 public:
  static constexpr int kStillFrames = 30;
  static constexpr float kCellSize = 24.f;
  static constexpr int kDynamicVertices = 300;

  Batcher();
  ~Batcher();
  Batcher(const Batcher&) = delete;
  Batcher& operator=(const Batcher&) = delete;

  // Once a frame before the draw lists are made, with the frame's renderers.
  void Update(const std::vector<Renderer*>& renderers);
  // Whether every submesh of `r` is drawn by its static batches.
  static bool Batched(const Renderer& r);
  const std::vector<std::unique_ptr<StaticBatch>>& Batches() const { return batches_; }

  // Replaces runs of opaque items in `opaque` (items of renderers drawn on their own) that share a
  // look by one item each, drawing meshes baked for this view.
  void BatchDynamic(std::vector<DrawItem>& opaque);

 private:
  using Key = std::tuple<MaterialLook, int, int, int>;  // look, layer, cell x, cell z
  void Join(Renderer& r);
  static void Bake(StaticBatch& batch);

  std::vector<std::unique_ptr<StaticBatch>> batches_;
  std::map<Key, StaticBatch*> byKey_;
  std::vector<Renderer*> joining_;
  // Dynamic batching's scratch: the items with their looks, and this view's baked meshes.
  struct Loose {
    MaterialLook look;
    std::size_t order;
    DrawItem item;
  };
  std::vector<Loose> loose_;
  std::vector<DrawItem> kept_;
  std::vector<std::shared_ptr<Mesh>> dynamicMeshes_;
};

}  // namespace engine
