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

const Material* MaterialOf(const std::vector<std::shared_ptr<Material>>& materials, int submesh) {
  if (materials.empty()) return nullptr;
  return materials[std::min(static_cast<std::size_t>(submesh), materials.size() - 1)].get();
}

// Patterns the lit shader lays out in the mesh's own space (tiles, stones, ripples, stripes): a
// baked mesh carries its parts' own positions and normals for them. The ground's pattern is in
// world units and needs nothing.
bool PatternInMeshSpace(float patternValue) {
  const auto pattern = static_cast<SurfacePattern>(std::lround(patternValue));
  return pattern == SurfacePattern::Tiles || pattern == SurfacePattern::Stones ||
         pattern == SurfacePattern::Ripples || pattern == SurfacePattern::Stripes;
}

// Kerb stripes change colour in a hard step. A baked corner lands a rounding error away from where
// the model matrix would put it, which is enough to move such an edge by a pixel: materials with
// them stay out of batches.
bool HardEdgedPattern(const Material* m) {
  return m != nullptr && !m->unlit &&
         static_cast<SurfacePattern>(std::lround(m->GetFloat(Material::kPattern))) == SurfacePattern::Stripes;
}

}  // namespace

Batcher::Batcher() = default;

Batcher::~Batcher() {
  // At shutdown the renderers may outlive the batcher: they must not reach back into it.
  for (auto& batch : batches_)
    for (auto& [r, submesh] : batch->members) r->batches_.clear();
}

bool Batcher::Batched(const Renderer& r) {
  return !r.batches_.empty();
}

void Renderer::LeaveBatches() {
  for (const BatchSeat& seat : batches_) {
    std::erase_if(seat.batch->members, [this](const auto& m) { return m.first == this; });
    seat.batch->broken = true;
  }
  batches_.clear();
}

void Batcher::Join(Renderer& r) {
  const Mesh* mesh = r.DrawMesh();
  const auto& materials = r.SharedMaterials();
  if (mesh == nullptr || mesh->VertexCount() == 0 || materials.empty()) return;
  // Only opaque submeshes with a material; one that is not keeps the whole renderer on its own.
  for (int s = 0; s < mesh->SubMeshCount(); ++s) {
    const Material* m = MaterialOf(materials, s);
    if (!mesh->GetTriangles(s).empty() && (m == nullptr || m->IsTransparent() || HardEdgedPattern(m))) return;
  }
  const glm::vec3 centre = r.WorldBounds().center;
  // The squares are centred on the origin, where a level's track starts: a border along its middle
  // would split every look of the track in two.
  const int cx = static_cast<int>(std::floor(centre.x / kCellSize + 0.5f));
  const int cz = static_cast<int>(std::floor(centre.z / kCellSize + 0.5f));
  const int layer = r.GetSceneObject().Layer();
  for (int s = 0; s < mesh->SubMeshCount(); ++s) {
    if (mesh->GetTriangles(s).empty()) continue;
    const Material* m = MaterialOf(materials, s);
    const MaterialLook look = MaterialLook::Of(m);
    StaticBatch*& batch = byKey_[Key{look, r.receiveShadows, layer, cx, cz}];
    if (batch == nullptr) {
      batches_.push_back(std::make_unique<StaticBatch>());
      batch = batches_.back().get();
      batch->look = look;
      batch->material = m->Clone();
      batch->receiveShadows = r.receiveShadows;
      batch->layer = layer;
      batch->cellX = cx;
      batch->cellZ = cz;
      batch->mesh = std::make_shared<Mesh>("Static batch");
    }
    batch->members.emplace_back(&r, s);
    batch->broken = true;
    r.batches_.push_back({batch, s, m->Version()});
  }
}

// The parts in world space, one after the other, as one mesh with one submesh.
void Batcher::BakeInto(Mesh& out, const std::vector<Part>& parts, bool patternSpace) {
  Mesh::Content& c = content_;
  c.Clear();
  for (const Part& p : parts) {
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(p.model));
    const bool mirrored = glm::determinant(glm::mat3(p.model)) < 0.f;
    const auto base = static_cast<std::uint32_t>(c.vertices.size());
    const auto& v = p.mesh->Vertices();
    const auto& n = p.mesh->Normals();
    const auto& t = p.mesh->Uv();
    const auto& pp = p.mesh->PatternPositions();
    const auto& pn = p.mesh->PatternNormals();
    for (std::size_t i = 0; i < v.size(); ++i) {
      const glm::vec3 normal = i < n.size() ? n[i] : glm::vec3(0, 1, 0);
      c.vertices.push_back(glm::vec3(p.model * glm::vec4(v[i], 1.f)));
      c.normals.push_back(normalMatrix * normal);
      c.uv.push_back(i < t.size() ? t[i] : glm::vec2(0.f));
      if (patternSpace) {
        // The part's own pattern space (a part that is itself baked keeps its parts').
        c.patternPositions.push_back(pp.empty() ? v[i] : pp[i]);
        c.patternNormals.push_back(pn.empty() ? normal : pn[i]);
      }
    }
    const auto& tri = p.mesh->GetTriangles(p.submesh);
    for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
      // A mirrored placement turns the winding over; baked, its triangles are turned back.
      c.indices.push_back(base + tri[i]);
      c.indices.push_back(base + tri[mirrored ? i + 2 : i + 1]);
      c.indices.push_back(base + tri[mirrored ? i + 1 : i + 2]);
    }
  }
  out.SwapContent(c);
}

void Batcher::Bake(StaticBatch& batch) {
  batch.broken = false;
  parts_.clear();
  for (const auto& [r, submesh] : batch.members) {
    const Mesh* mesh = r->DrawMesh();
    parts_.push_back({mesh, mesh->Version(), submesh, r->DrawMatrix()});
  }
  BakeInto(*batch.mesh, parts_, PatternInMeshSpace(batch.look.pattern));
}

void Batcher::Update(const std::vector<Renderer*>& renderers) {
  ++frame_;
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
    // The look is worked out again only when the material was changed since it was last.
    for (std::size_t i = 0; !changed && i < r->batches_.size(); ++i) {
      Renderer::BatchSeat& seat = r->batches_[i];
      const Material* m = MaterialOf(r->SharedMaterials(), seat.submesh);
      if (m->Version() == seat.materialVersion && m->unlit == seat.batch->look.unlit) continue;
      changed = !(MaterialLook::Of(m) == seat.batch->look);
      seat.materialVersion = m->Version();
    }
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
      byKey_.erase(Key{batch.look, batch.receiveShadows, batch.layer, batch.cellX, batch.cellZ});
      it = batches_.erase(it);
      continue;
    }
    if (batch.broken) Bake(batch);
    ++it;
  }
}

void Batcher::PartsOf(const Run& run) {
  parts_.clear();
  for (std::size_t i = run.start; i < run.end; ++i) {
    const DrawItem& item = loose_[i].item;
    parts_.push_back({item.mesh, item.mesh->Version(), item.submesh, item.model});
  }
}

bool Batcher::Holds(const DynamicBatch& d, const Run& run) const {
  const Loose& first = loose_[run.start];
  return d.receiveShadows == first.item.receiveShadows && d.look == first.look;
}

void Batcher::BatchDynamic(std::vector<DrawItem>& opaque) {
  loose_.clear();
  kept_.clear();
  runs_.clear();
  for (const DrawItem& item : opaque) {
    if (item.mesh->VertexCount() <= kDynamicVertices && item.material != nullptr &&
        !HardEdgedPattern(item.material))
      loose_.push_back({MaterialLook::Of(item.material), loose_.size(), item});
    else
      kept_.push_back(item);
  }
  // By look and shadow receiving; equal ones keep their order (the index breaks ties), so the
  // result is the same every run.
  std::sort(loose_.begin(), loose_.end(), [](const Loose& a, const Loose& b) {
    if (!(a.look == b.look)) return a.look < b.look;
    if (a.item.receiveShadows != b.item.receiveShadows) return a.item.receiveShadows;
    return a.order < b.order;
  });
  for (std::size_t start = 0; start < loose_.size();) {
    std::size_t end = start + 1;
    while (end < loose_.size() && loose_[end].look == loose_[start].look &&
           loose_[end].item.receiveShadows == loose_[start].item.receiveShadows)
      ++end;
    runs_.push_back({start, end, nullptr});
    start = end;
  }
  // First the kept meshes baked from exactly a run's parts (another camera's this frame, or one
  // whose parts did not move since), so that a run baked again never takes one of those.
  for (Run& run : runs_) {
    if (run.end - run.start == 1) continue;
    PartsOf(run);
    for (auto& d : dynamic_)
      if (Holds(*d, run) && d->parts == parts_) {
        d->frame = frame_;
        run.batch = d.get();
        break;
      }
  }
  // Then the others are baked into meshes no run drew this frame, best last frame's of the same
  // look (its lists and buffers have about the right size).
  for (Run& run : runs_) {
    if (run.end - run.start == 1 || run.batch != nullptr) continue;
    DynamicBatch* pick = nullptr;
    for (auto& d : dynamic_) {
      if (d->frame == frame_) continue;
      if (Holds(*d, run)) {
        pick = d.get();
        break;
      }
      if (pick == nullptr) pick = d.get();
    }
    if (pick == nullptr) {
      dynamic_.push_back(std::make_unique<DynamicBatch>());
      pick = dynamic_.back().get();
      pick->mesh = std::make_shared<Mesh>("Dynamic batch");
    }
    PartsOf(run);
    pick->look = loose_[run.start].look;
    pick->receiveShadows = loose_[run.start].item.receiveShadows;
    pick->parts = parts_;
    pick->frame = frame_;
    BakeInto(*pick->mesh, parts_, PatternInMeshSpace(pick->look.pattern));
    ++dynamicBakes_;
    run.batch = pick;
  }
  for (const Run& run : runs_) {
    const DrawItem& first = loose_[run.start].item;
    if (run.batch == nullptr)
      kept_.push_back(first);
    else
      kept_.push_back(
          DrawItem{run.batch->mesh.get(), 0, first.material, glm::mat4(1.f), 0.f, first.receiveShadows});
  }
  opaque.swap(kept_);
}

}  // namespace engine
