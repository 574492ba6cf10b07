/*
 * Keeps a renderer's materials, cached world bounds and visibility, and ties its membership of
 * RenderWorld to being enabled. Each material change raises a version counter, and a flag tells
 * whether the slots hold shared materials or private copies. Bounds are worked out on demand and
 * checked against the versions of their inputs, so nothing has to invalidate them.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/render_world.h"
#include "engine/scene/handler_calls.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

Renderer::~Renderer() {
  LeaveBatches();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  ++materialsVersion_;
  materials_ = std::move(materials);
  // The new materials are shared again, so the next GetMaterials call clones them instead of
  // changing them for other renderers.
  instanced_ = false;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  ++materialsVersion_;
  if (materials_.empty())
    materials_.push_back(std::move(material));
  else
    materials_[0] = std::move(material);
  instanced_ = false;
}

const std::vector<std::shared_ptr<Material>>& Renderer::GetMaterials() {
  if (!instanced_) {
    ++materialsVersion_;
    // Null slots stay null. Two slots sharing one material get separate clones.
    for (auto& m : materials_)
      if (m) m = m->Clone();
    instanced_ = true;
  }
  return materials_;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
  if (materials_.empty()) {
    // Counted here as well, because GetMaterials raises the version only when it clones, which it
    // skips if instanced_ is already set.
    ++materialsVersion_;
    materials_.push_back(std::make_shared<Material>());
  }
  return GetMaterials()[0];
}

glm::mat4 Renderer::DrawMatrix() const {
  return GetTransform().LocalToWorldMatrix();
}

Bounds Renderer::WorldBounds() const {
  const Mesh* mesh = DrawMesh();
  const Transform& transform = GetTransform();
  const std::uint32_t world = transform.WorldVersion();
  const std::uint64_t meshVersion = mesh != nullptr ? mesh->Version() : 0;
  // Both pointer and version are compared: another mesh can have the same version number, and the
  // same mesh can have new content.
  if (boundsKept_ && world == boundsWorld_ && mesh == boundsMesh_ && meshVersion == boundsMeshVersion_)
    return bounds_;
  bounds_ = mesh == nullptr ? Bounds{transform.Position(), glm::vec3(0.f)}
                            : mesh->GetBounds().Transformed(transform.LocalToWorldMatrix());
  boundsWorld_ = world;
  boundsMesh_ = mesh;
  boundsMeshVersion_ = meshVersion;
  boundsKept_ = true;
  return bounds_;
}

void Renderer::UpdateVisibility(bool seen) {
  if (seen == visible_) return;
  // Set before the handlers run, so that IsVisible already gives the new answer inside them.
  visible_ = seen;
  // Every component of the object hears it, the renderer included. The handlers are called on a
  // copy of the list, since a handler may add or remove components; a copy on the stack for the
  // usual few, so that a renderer coming into view allocates nothing.
  const auto& live = GetSceneObject().Components();
  constexpr std::size_t kOnStack = 16;
  std::array<std::shared_ptr<Component>, kOnStack> few;
  std::vector<std::shared_ptr<Component>> many;
  std::span<const std::shared_ptr<Component>> components;
  if (live.size() <= kOnStack) {
    std::copy(live.begin(), live.end(), few.begin());
    components = std::span(few.data(), live.size());
  } else {
    many = live;
    components = many;
  }
  for (const auto& c : components) {
    // An earlier handler in this loop may have destroyed this component; the copied pointer keeps
    // only its memory alive.
    if (c->IsDestroyed()) continue;
    if (seen)
      HandlerCalls::BecameVisible(*c);
    else
      HandlerCalls::BecameInvisible(*c);
  }
}

void Renderer::OnEnable() {
  RenderWorld::Add(this);
}

void Renderer::OnDisable() {
  LeaveBatches();
  RenderWorld::Remove(this);
  visible_ = false;
}

// Caches the filter, not its mesh, so a mesh assigned to the filter shows on the next call. A
// failed lookup is cached too, until the components change.
const Mesh* MeshRenderer::DrawMesh() const {
  const std::uint32_t components = GetSceneObject().ComponentsVersion();
  if (!filterKnown_ || components != filterLookedUp_) {
    filter_ = GetComponent<MeshFilter>();
    filterLookedUp_ = components;
    filterKnown_ = true;
  }
  return filter_ != nullptr ? filter_->mesh.get() : nullptr;
}

}  // namespace engine
