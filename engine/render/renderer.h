#pragma once
// The base of everything that draws a mesh: its materials (one per submesh), its world bounds and
// whether some camera sees it. When the renderer comes into any enabled camera's view, every
// component of its object gets OnBecameVisible; when no camera sees it any more, OnBecameInvisible.
// Disabling the renderer forgets its visibility without a notification.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/bounds.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace engine {

struct StaticBatch;
class Batcher;

class Renderer : public Component {
 public:
  // Shared materials: changing one changes every renderer that uses it.
  const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  std::shared_ptr<Material> SharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
  void SetSharedMaterial(std::shared_ptr<Material> material);

  // This renderer's own copies: the first call replaces each shared material by a copy, so a
  // change affects this renderer only (tinting one figure).
  std::shared_ptr<Material> GetMaterial();
  const std::vector<std::shared_ptr<Material>>& GetMaterials();

  // The mesh drawn this frame and its placement (object to world: the transform's matrix).
  virtual const Mesh* DrawMesh() const = 0;
  glm::mat4 DrawMatrix() const;
  // World-space box around the drawn mesh; empty at the object's position without a mesh. Kept
  // until the transform's world matrix, the mesh drawn or its content changes.
  Bounds WorldBounds() const;

  // Whether some camera saw it in the last frame. Worked out only while a component of the object
  // listens (SceneObject::HasVisibilityListeners); false otherwise. A listener added later hears
  // OnBecameVisible in the first frame in which a camera sees the renderer.
  bool IsVisible() const { return visible_; }
  // The sun's shadow map: whether this renderer's opaque submeshes cast into it and whether its
  // surfaces are darkened by it. Unlit and transparent materials never cast.
  bool castShadows = true;
  bool receiveShadows = true;

  // Called by the renderer once per frame with whether some camera sees it.
  void UpdateVisibility(bool seen);
  // Called instead while nothing on the object listens: the visibility is forgotten, unheard.
  void ForgetVisibility() { visible_ = false; }
  // Called before drawing, once per frame (skinned renderers pose their mesh here).
  virtual void PrepareDraw() {}

 protected:
  void OnEnable() override;
  void OnDisable() override;

 public:
  ~Renderer() override;

 private:
  friend class Batcher;
  friend class RenderWorld;
  std::size_t worldIndex_ = SIZE_MAX;  // place in RenderWorld::Renderers()
  // What the batcher knows of the renderer (engine/render/batching.h).
  struct StillState {
    std::uint32_t world = 0;
    const Mesh* mesh = nullptr;
    std::uint64_t meshVersion = 0;
    std::uint32_t materials = 0;
    int layer = -1;
    int frames = 0;  // frames in a row with all of the above unchanged
  };
  // A static batch that draws one of its submeshes, and the version of that submesh's material
  // whose look the batch copied.
  struct BatchSeat {
    StaticBatch* batch;
    int submesh;
    std::uint64_t materialVersion;
  };
  void LeaveBatches();
  StillState still_;
  std::vector<BatchSeat> batches_;  // the static batches that draw it, by submesh
  std::uint32_t materialsVersion_ = 0;

  std::vector<std::shared_ptr<Material>> materials_;
  bool instanced_ = false;
  bool visible_ = false;
  // The kept world bounds and what they were worked out from.
  mutable Bounds bounds_;
  mutable const Mesh* boundsMesh_ = nullptr;
  mutable std::uint64_t boundsMeshVersion_ = 0;
  mutable std::uint32_t boundsWorld_ = 0;
  mutable bool boundsKept_ = false;
};

// The mesh a mesh renderer on the same object draws.
class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
};

// Draws the mesh of the object's mesh filter, submesh i with material i (the last material
// repeats when there are fewer materials than submeshes).
class MeshRenderer : public Renderer {
 public:
  const Mesh* DrawMesh() const override;

 private:
  // The object's mesh filter, looked up again only when the object's components change.
  mutable const MeshFilter* filter_ = nullptr;
  mutable std::uint32_t filterLookedUp_ = 0;
  mutable bool filterKnown_ = false;
};

}  // namespace engine
