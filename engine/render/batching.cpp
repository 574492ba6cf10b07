#include "engine/render/batching.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {

auto Tie(const Color& c) { return std::tie(c.r, c.g, c.b, c.a); }

const Material* MaterialOf(const std::vector<std::shared_ptr<Material>>& materials, int submesh) {
  if (materials.empty()) return nullptr;
  return materials[std::min(static_cast<std::size_t>(submesh), materials.size() - 1)].get();
}

// Patterns the lit shader lays out in the mesh's own space (tiles, stones, ripples, stripes): baked
// into world space they would turn and shift with the placement, so such materials stay unbatched.
// The ground's pattern is in world units and batches.
bool PatternInMeshSpace(const Material* m) {
  if (m == nullptr) return false;
  const auto pattern = static_cast<SurfacePattern>(std::lround(m->GetFloat(Material::kPattern)));
  return pattern == SurfacePattern::Tiles || pattern == SurfacePattern::Stones || pattern == SurfacePattern::Ripples ||
         pattern == SurfacePattern::Stripes;
}

struct Part {
  const Mesh* mesh;
  int submesh;
  glm::mat4 model;
};

// The parts in world space, one after the other, as one mesh with one submesh.
void BakeInto(Mesh& out, const std::vector<Part>& parts) {
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uv;
  std::vector<std::uint32_t> indices;
  for (const Part& p : parts) {
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(p.model));
    const bool mirrored = glm::determinant(glm::mat3(p.model)) < 0.f;
    const auto base = static_cast<std::uint32_t>(positions.size());
    const auto& v = p.mesh->Vertices();
    const auto& n = p.mesh->Normals();
    const auto& t = p.mesh->Uv();
    for (std::size_t i = 0; i < v.size(); ++i) {
      positions.push_back(glm::vec3(p.model * glm::vec4(v[i], 1.f)));
      normals.push_back(normalMatrix * (i < n.size() ? n[i] : glm::vec3(0, 1, 0)));
      uv.push_back(i < t.size() ? t[i] : glm::vec2(0.f));
    }
    const auto& tri = p.mesh->GetTriangles(p.submesh);
    for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
      // A mirrored placement turns the winding over; baked, its triangles are turned back.
      indices.push_back(base + tri[i]);
      indices.push_back(base + tri[mirrored ? i + 2 : i + 1]);
      indices.push_back(base + tri[mirrored ? i + 1 : i + 2]);
    }
  }
  out.Clear();
  out.SetVertices(std::move(positions));
  out.SetNormals(std::move(normals));
  out.SetUv(std::move(uv));
  out.SetTriangles(std::move(indices), 0);
}

}  // namespace

MaterialLook MaterialLook::Of(const Material* m) {
  MaterialLook look;
  if (m == nullptr) {
    look.base = {1, 1, 1, 1};
    return look;
  }
  look.base = m->BaseColor();
  if (m->HasColor(Material::kEmission)) look.emission = m->GetColor(Material::kEmission);
  look.texture = m->MainTexture().get();
  look.unlit = m->unlit;
  look.transparent = m->IsTransparent();
  look.pattern = m->GetFloat(Material::kPattern);
  look.patternScale = m->GetFloat(Material::kPatternScale, 1.f);
  look.patternStrength = m->GetFloat(Material::kPatternStrength, 1.f);
  if (m->HasColor(Material::kPatternColor)) look.patternColor = m->GetColor(Material::kPatternColor);
  look.rim = m->GetFloat(Material::kRimLight);
  return look;
}

bool MaterialLook::operator==(const MaterialLook& o) const {
  return Tie(base) == Tie(o.base) && Tie(emission) == Tie(o.emission) && texture == o.texture && unlit == o.unlit &&
         transparent == o.transparent &&
         std::tie(pattern, patternScale, patternStrength, rim) ==
             std::tie(o.pattern, o.patternScale, o.patternStrength, o.rim) &&
         Tie(patternColor) == Tie(o.patternColor);
}

bool MaterialLook::operator<(const MaterialLook& o) const {
  if (Tie(base) != Tie(o.base)) return Tie(base) < Tie(o.base);
  if (Tie(emission) != Tie(o.emission)) return Tie(emission) < Tie(o.emission);
  if (texture != o.texture) return std::less<const Texture2D*>()(texture, o.texture);
  if (std::tie(unlit, transparent) != std::tie(o.unlit, o.transparent))
    return std::tie(unlit, transparent) < std::tie(o.unlit, o.transparent);
  if (std::tie(pattern, patternScale, patternStrength, rim) != std::tie(o.pattern, o.patternScale, o.patternStrength, o.rim))
    return std::tie(pattern, patternScale, patternStrength, rim) <
           std::tie(o.pattern, o.patternScale, o.patternStrength, o.rim);
  return Tie(patternColor) < Tie(o.patternColor);
}

Batcher::Batcher() = default;

Batcher::~Batcher() {
  // At shutdown the renderers may outlive the batcher: they must not reach back into it.
  for (auto& batch : batches_)
    for (auto& [r, submesh] : batch->members) r->batches_.clear();
}

bool Batcher::Batched(const Renderer& r) { return !r.batches_.empty(); }

void Renderer::LeaveBatches() {
  for (auto& [batch, submesh] : batches_) {
    std::erase_if(batch->members, [this](const auto& m) { return m.first == this; });
    batch->broken = true;
  }
  batches_.clear();
}

void Batcher::Join(Renderer& r) {
  const Mesh* mesh = r.DrawMesh();
  const auto& materials = r.SharedMaterials();
  // A batch is drawn as receiving shadows: a renderer that does not stays on its own.
  if (mesh == nullptr || mesh->VertexCount() == 0 || materials.empty() || !r.receiveShadows) return;
  // Only opaque submeshes with a material and no pattern laid out in the mesh's space; one that is
  // not keeps the whole renderer on its own.
  for (int s = 0; s < mesh->SubMeshCount(); ++s) {
    const Material* m = MaterialOf(materials, s);
    if (!mesh->GetTriangles(s).empty() && (m == nullptr || m->IsTransparent() || PatternInMeshSpace(m))) return;
  }
  const glm::vec3 centre = r.WorldBounds().center;
  const int cx = static_cast<int>(std::floor(centre.x / kCellSize));
  const int cz = static_cast<int>(std::floor(centre.z / kCellSize));
  const int layer = r.GetSceneObject().Layer();
  for (int s = 0; s < mesh->SubMeshCount(); ++s) {
    if (mesh->GetTriangles(s).empty()) continue;
    const Material* m = MaterialOf(materials, s);
    const MaterialLook look = MaterialLook::Of(m);
    StaticBatch*& batch = byKey_[Key{look, layer, cx, cz}];
    if (batch == nullptr) {
      batches_.push_back(std::make_unique<StaticBatch>());
      batch = batches_.back().get();
      batch->look = look;
      batch->material = m->Clone();
      batch->layer = layer;
      batch->cellX = cx;
      batch->cellZ = cz;
      batch->mesh = std::make_shared<Mesh>("Static batch");
    }
    batch->members.emplace_back(&r, s);
    batch->broken = true;
    r.batches_.emplace_back(batch, s);
  }
}

void Batcher::Bake(StaticBatch& batch) {
  batch.broken = false;
  std::vector<Part> parts;
  parts.reserve(batch.members.size());
  for (const auto& [r, submesh] : batch.members) parts.push_back({r->DrawMesh(), submesh, r->DrawMatrix()});
  BakeInto(*batch.mesh, parts);
}

void Batcher::Update(const std::vector<Renderer*>& renderers) {
  joining_.clear();
  for (Renderer* r : renderers) {
    if (!r->IsActiveAndEnabled()) continue;
    const Mesh* mesh = r->DrawMesh();
    const std::uint32_t world = r->GetTransform().WorldVersion();
    const std::uint64_t meshVersion = mesh != nullptr ? mesh->Version() : 0;
    const int layer = r->GetSceneObject().Layer();
    Renderer::StillState& s = r->still_;
    bool changed = s.world != world || s.mesh != mesh || s.meshVersion != meshVersion ||
                   s.materials != r->materialsVersion_ || s.layer != layer;
    // A batch draws its own copy of the look: a member whose material now looks otherwise leaves.
    for (std::size_t i = 0; !changed && i < r->batches_.size(); ++i)
      changed = !(MaterialLook::Of(MaterialOf(r->SharedMaterials(), r->batches_[i].second)) == r->batches_[i].first->look);
    if (changed) {
      s = {world, mesh, meshVersion, r->materialsVersion_, layer, 0};
      r->LeaveBatches();
    } else if (s.frames < kStillFrames && ++s.frames == kStillFrames) {
      joining_.push_back(r);
    }
  }
  for (Renderer* r : joining_) Join(*r);
  // Broken batches are baked again; empty ones go.
  for (auto it = batches_.begin(); it != batches_.end();) {
    StaticBatch& batch = **it;
    if (batch.members.empty()) {
      byKey_.erase(Key{batch.look, batch.layer, batch.cellX, batch.cellZ});
      it = batches_.erase(it);
      continue;
    }
    if (batch.broken) Bake(batch);
    ++it;
  }
}

void Batcher::BatchDynamic(std::vector<DrawItem>& opaque) {
  loose_.clear();
  kept_.clear();
  for (const DrawItem& item : opaque) {
    if (item.mesh->VertexCount() <= kDynamicVertices && item.receiveShadows && !PatternInMeshSpace(item.material))
      loose_.push_back({MaterialLook::Of(item.material), loose_.size(), item});
    else
      kept_.push_back(item);
  }
  // By look; equal looks keep their order (the index breaks ties), so the result is the same every run.
  std::sort(loose_.begin(), loose_.end(), [](const Loose& a, const Loose& b) {
    if (!(a.look == b.look)) return a.look < b.look;
    return a.order < b.order;
  });
  std::size_t used = 0;
  std::vector<Part> parts;
  for (std::size_t start = 0; start < loose_.size();) {
    std::size_t end = start + 1;
    while (end < loose_.size() && loose_[end].look == loose_[start].look) ++end;
    if (end - start == 1) {
      kept_.push_back(loose_[start].item);
    } else {
      parts.clear();
      for (std::size_t i = start; i < end; ++i)
        parts.push_back({loose_[i].item.mesh, loose_[i].item.submesh, loose_[i].item.model});
      if (used == dynamicMeshes_.size()) dynamicMeshes_.push_back(std::make_shared<Mesh>("Dynamic batch"));
      Mesh& mesh = *dynamicMeshes_[used++];
      BakeInto(mesh, parts);
      kept_.push_back(DrawItem{&mesh, 0, loose_[start].item.material, glm::mat4(1.f), 0.f});
    }
    start = end;
  }
  opaque.swap(kept_);
}

}  // namespace engine
