#pragma once
// Batching for drawn frames: fewer draw calls for the same picture.
//
// Static batches. A renderer that has kept its place, mesh, materials and layer for kStillFrames
// frames in a row, and draws only opaque submeshes, joins the batches of its submeshes: one per
// look (the material's colours, texture, lighting mode, surface pattern and rim light: renderers
// with copies of one material share it), shadow receiving, layer and square of the world
// kCellSize metres wide. A batch's members are baked into one world-space mesh, drawn with one
// draw call. A member that moves, changes its mesh, materials (or what they look like) or layer,
// or stops being drawn leaves at once: its batches are baked again without it in the same frame,
// and it is drawn on its own until it has been still again. Whether a material's look changed is
// worked out again only when the material's Version() moved.
//
// Dynamic batches. Of what is drawn on its own in a view, opaque submeshes of small meshes (at
// most kDynamicVertices corners) with the same look are baked together (the moving parts of the
// figures: a few dozen boxes of a few colours). A baked mesh is kept with what it was baked from
// and baked again only when that changed: a second camera that sees the same parts, or a frame in
// which they did not move, draws the mesh already made; its lists and the device's buffers are
// reused, so a frame allocates nothing for them once they have grown.
//
// A baked mesh has the same corners, normals (the model's normal matrix applied, as the shader
// would) and texture coordinates, mirrored placements' triangles turned over, and, for patterns
// laid out in the mesh's own space (tiles, stones, ripples), each part's own positions and
// normals beside the world ones (Mesh::PatternPositions), so the picture is the same. Kerb
// stripes stay out of batches: a baked corner lands a rounding error away from where the model
// matrix would put it, enough to move their hard colour edges by a pixel.
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_device.h"

namespace engine {

class Renderer;

struct StaticBatch {
  MaterialLook look;
  std::shared_ptr<Material> material;  // a copy with the look, drawn with the mesh
  std::shared_ptr<Mesh> mesh;          // world space
  bool receiveShadows = true;
  int layer = 0;
  int cellX = 0, cellZ = 0;
  std::vector<std::pair<Renderer*, int>> members;  // renderer and submesh
  bool broken = false;                             // to be baked again
};

class Batcher {
 public:
  static constexpr int kStillFrames = 30;
  static constexpr float kCellSize = 64.f;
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
  // Meshes baked for moving parts so far (a kept one drawn again as it is does not count).
  std::uint64_t DynamicBakes() const { return dynamicBakes_; }

  // Replaces runs of opaque items in `opaque` (items of renderers drawn on their own) that share a
  // look by one item each, drawing meshes baked for this view.
  void BatchDynamic(std::vector<DrawItem>& opaque);

 private:
  using Key = std::tuple<MaterialLook, bool, int, int, int>;  // look, receives shadows, layer, cell x, cell z
  // One placed part of a baked mesh, and with the mesh's version what a bake was made from.
  struct Part {
    const Mesh* mesh;
    std::uint64_t meshVersion;
    int submesh;
    glm::mat4 model;
    bool operator==(const Part&) const = default;
  };
  // A mesh baked from the parts of one run of loose items, kept from frame to frame.
  struct DynamicBatch {
    std::shared_ptr<Mesh> mesh;
    MaterialLook look;
    bool receiveShadows = true;
    std::vector<Part> parts;  // what it was baked from
    std::uint64_t frame = 0;  // the last frame that drew it
  };
  void Join(Renderer& r);
  void Bake(StaticBatch& batch);
  // Bakes `parts` into `mesh`, reusing this batcher's scratch lists.
  void BakeInto(Mesh& mesh, const std::vector<Part>& parts, bool patternSpace);

  std::vector<std::unique_ptr<StaticBatch>> batches_;
  std::map<Key, StaticBatch*> byKey_;
  std::vector<Renderer*> joining_;
  std::uint64_t frame_ = 0;  // counts Update calls
  std::uint64_t dynamicBakes_ = 0;
  Mesh::Content content_;  // the lists a bake fills (swapped with the mesh's own)
  std::vector<Part> parts_;
  // Dynamic batching's scratch: the items with their looks, the runs of equal looks, and the
  // meshes kept for them.
  struct Loose {
    MaterialLook look;
    std::size_t order;
    DrawItem item;
  };
  struct Run {
    std::size_t start, end;
    DynamicBatch* batch;
  };
  // Fills parts_ with the run's items; whether `d` was baked for the run's look.
  void PartsOf(const Run& run);
  bool Holds(const DynamicBatch& d, const Run& run) const;
  std::vector<Loose> loose_;
  std::vector<Run> runs_;
  std::vector<DrawItem> kept_;
  std::vector<std::unique_ptr<DynamicBatch>> dynamic_;
};

}  // namespace engine
