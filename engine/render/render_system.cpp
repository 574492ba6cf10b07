/*
 * Turns the world's cameras, renderers and lights into draw lists for the device. Render orders
 * the cameras, reports visibility, collects the lights once, then builds and draws one set of
 * lists per camera before the overlay. The lists, lights and renderer snapshot are members reused
 * to avoid allocation, so each DrawView must follow its own BuildLists. RenderCamera takes the
 * same path for a single camera and overwrites that shared state.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/render/shadow_pass.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {
RenderSystem* g_current = nullptr;

bool Drawable(const Renderer& r) {
  return r.IsActiveAndEnabled();
}
// Bit n of the mask stands for layer n: mask 5 (binary 101) admits layers 0 and 2 but not 1.
bool InMask(const Camera& c, const Component& r) {
  return (c.cullingMask >> r.GetSceneObject().Layer()) & 1;
}
}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> device) : device_(std::move(device)) {
  g_current = this;
  cameras_.reserve(8);
  viewProj_.reserve(8);
  renderers_.reserve(256);
  lists_.opaque.reserve(512);
  lists_.transparent.reserve(64);
  lists_.particles.reserve(32);
  overlay_.reserve(1024);
}

// Clears the pointer only if it is still this one, so destroying an older system leaves a newer
// one current.
RenderSystem::~RenderSystem() {
  if (g_current == this) g_current = nullptr;
}

RenderSystem* RenderSystem::Current() {
  return g_current;
}

// Queued quads share ownership of their textures; dropping them here releases those references
// while the device still exists.
void RenderSystem::Shutdown() {
  overlay_.clear();
}

CameraView RenderSystem::ViewOf(const Camera& camera) const {
  CameraView v;
  v.view = camera.ViewMatrix();
  v.projection = camera.ProjectionMatrix();
  const Transform& t = camera.GetTransform();
  v.position = t.Position();
  v.right = t.Right();
  v.up = t.Up();
  v.clear = camera.clearFlags;
  v.background = camera.backgroundColor;
  v.target = camera.targetTexture.get();
  v.size = camera.PixelSize();
  return v;
}

void RenderSystem::UpdateVisibility() {
  // Only the object's components hear the outcome, and the drawing culls on its own: renderers
  // whose objects have no listener (most of a level: the track, the props) need no work here. The
  // snapshot of the others keeps the walk safe, since a handler may switch renderers off.
  // The list of those is made again only in frames after renderers or listeners came or went.
  const bool drawing = !device_->IsNull();
  const std::pair<std::uint64_t, std::uint64_t> now{RenderWorld::RenderersVersion(),
                                                    SceneObject::VisibilityListenerChanges()};
  // The flag forces the first build, since versions of zero would equal the initial heardOf_ and
  // leave the list empty.
  if (!heardKnown_ || now != heardOf_) {
    heard_.clear();
    for (Renderer* r : RenderWorld::Renderers()) {
      if (r->GetSceneObject().HasVisibilityListeners())
        heard_.push_back(r);
      else
        r->ForgetVisibility();
    }
    heardOf_ = now;
    heardKnown_ = true;
  }
  if (drawing) {
    // The snapshot that the draw lists are built from.
    renderers_.assign(RenderWorld::Renderers().begin(), RenderWorld::Renderers().end());
    for (Renderer* r : renderers_)
      if (Drawable(*r) && !r->GetSceneObject().HasVisibilityListeners()) r->PrepareDraw();
  }
  // These renderers were left out of the loop above and are prepared here, just before their
  // bounds are read.
  for (Renderer* r : heard_) {
    if (!Drawable(*r)) continue;
    if (drawing) r->PrepareDraw();
    Bounds b = r->WorldBounds();
    bool seen = false;
    // One camera that sees the renderer is enough. viewProj_ runs parallel to cameras_, so both
    // must be filled in the same order; with no cameras, nothing is seen.
    for (std::size_t i = 0; i < cameras_.size() && !seen; ++i)
      seen = InMask(*cameras_[i], *r) && Camera::BoxInView(viewProj_[i], b);
    // A handler may switch renderers off; the snapshot keeps the walk safe.
    r->UpdateVisibility(seen);
  }
}

void RenderSystem::CollectLights() {
  lights_ = FrameLights{};
  float brightest = -1.f;
  for (const Light* l : RenderWorld::Lights()) {
    if (!l->IsActiveAndEnabled() || l->intensity <= 0.f) continue;
    glm::vec3 c = glm::vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
    if (l->type == Light::Type::Directional) {
      // Only the strongest directional light becomes the sun, judged by intensity without its
      // colour; on a tie the first one stays.
      if (l->intensity > brightest) {
        brightest = l->intensity;
        lights_.sunDirection = glm::normalize(l->GetTransform().Forward());
        lights_.sunColor = c;
      }
    } else if (lights_.pointCount < Light::kMaxPointLights) {
      // Point lights are taken in the world's order until the arrays are full, and later ones are
      // dropped whatever their strength or distance.
      int i = lights_.pointCount++;
      lights_.pointPosition[i] = l->GetTransform().Position();
      lights_.pointColor[i] = c;
      lights_.pointRange[i] = std::max(0.01f, l->range);
    }
  }
}

void RenderSystem::BuildLists(const Camera& camera, const CameraView& view) {
  lists_.Clear();
  glm::mat4 vp = view.projection * view.view;
  for (Renderer* r : renderers_) {
    // Renderers held by a static batch are skipped because the batch is added further down;
    // drawing both would double them.
    if (!Drawable(*r) || !InMask(camera, *r) || (batching_ && Batcher::Batched(*r))) continue;
    const Mesh* mesh = r->DrawMesh();
    if (mesh == nullptr || mesh->VertexCount() == 0) continue;
    if (!Camera::BoxInView(vp, r->WorldBounds())) continue;
    glm::mat4 model = r->DrawMatrix();
    // Measured to the object's origin, not its bounds, so all submeshes of a renderer share one
    // distance.
    float distance = glm::length(glm::vec3(model[3]) - view.position);
    const auto& materials = r->SharedMaterials();
    for (int s = 0; s < mesh->SubMeshCount(); ++s) {
      if (mesh->GetTriangles(s).empty()) continue;
      // Submeshes beyond the material list reuse the last one: with 3 submeshes and 2 materials,
      // submesh 2 takes material 1. Without a material the item counts as opaque.
      const Material* m = materials.empty()
                              ? nullptr
                              : materials[std::min(static_cast<std::size_t>(s), materials.size() - 1)].get();
      DrawItem item{mesh, s, m, model, distance, r->receiveShadows};
      if (m != nullptr && m->IsTransparent())
        lists_.transparent.push_back(item);
      else
        lists_.opaque.push_back(item);
    }
  }
  // Runs before the static batches are appended, so it gets only the items of single renderers.
  if (batching_) batcher_.BatchDynamic(lists_.opaque);
  // What stands still is drawn by its static batches.
  for (const auto& batch : batcher_.Batches()) {
    if (!batching_) break;
    if (!((camera.cullingMask >> batch->layer) & 1) || !Camera::BoxInView(vp, batch->mesh->GetBounds()))
      continue;
    // A static batch's vertices are already in world space, hence the identity matrix and the
    // bounds tested without a transform.
    lists_.opaque.push_back(DrawItem{batch->mesh.get(), 0, batch->material.get(), glm::mat4(1.f),
                                     glm::length(batch->mesh->GetBounds().center - view.position),
                                     batch->receiveShadows});
  }
  // Blending needs the farther surface drawn first. Items at equal distance may land in either
  // order.
  std::sort(lists_.transparent.begin(), lists_.transparent.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
  for (const ParticleSystem* p : RenderWorld::ParticleSystems())
    if (p->ParticleCount() > 0 && InMask(camera, *p)) lists_.particles.push_back(p);
  // Gets the whole snapshot, not the culled lists, because something outside the view can still
  // cast a shadow into it.
  PrepareShadows(camera, view, lights_, renderers_, lists_);
  // Adds up over the frame's cameras; Render sets it back to zero. A static batch counts as one
  // item.
  drawnItems_ += static_cast<int>(lists_.opaque.size() + lists_.transparent.size());
}

// Takes its own snapshot and prepares the renderers itself, as it can be called outside Render.
// With a null device the lists are empty, but DrawView still runs.
void RenderSystem::RenderCamera(Camera& camera) {
  CameraView view = ViewOf(camera);
  if (device_->IsNull()) {
    lists_.Clear();
  } else {
    renderers_.assign(RenderWorld::Renderers().begin(), RenderWorld::Renderers().end());
    for (Renderer* r : renderers_)
      if (Drawable(*r)) r->PrepareDraw();
    CollectLights();
    BuildLists(camera, view);
  }
  device_->DrawView(view, lists_, lights_);
}

void RenderSystem::Render() {
  device_->BeginFrame();
  drawnItems_ = 0;
  // Cameras with a target first (their pictures may be shown on screen), then by depth.
  cameras_.assign(RenderWorld::Cameras().begin(), RenderWorld::Cameras().end());
  // A stable insertion sort: the list is short, and std::stable_sort takes a buffer from the heap
  // every frame.
  auto before = [](const Camera* a, const Camera* b) {
    // A camera with a target goes first whatever its depth; depth decides only between two of the
    // same kind.
    bool at = a->targetTexture != nullptr, bt = b->targetTexture != nullptr;
    return at != bt ? at : a->depth < b->depth;
  };
  // Swaps only when strictly before, so cameras of equal rank keep the world's order.
  for (std::size_t i = 1; i < cameras_.size(); ++i)
    for (std::size_t j = i; j > 0 && before(cameras_[j], cameras_[j - 1]); --j)
      std::swap(cameras_[j], cameras_[j - 1]);
  viewProj_.clear();
  for (Camera* c : cameras_) viewProj_.push_back(c->ViewProjection());
  UpdateVisibility();
  if (device_->IsNull()) {
    for (Camera* c : cameras_) device_->DrawView(ViewOf(*c), lists_, lights_);
    return;
  }
  // Uses the snapshot UpdateVisibility has just taken, once for all cameras.
  if (batching_) batcher_.Update(renderers_);
  CollectLights();
  for (Camera* c : cameras_) {
    if (!c->IsActiveAndEnabled()) continue;  // switched off by a visibility handler
    CameraView view = ViewOf(*c);
    BuildLists(*c, view);
    device_->DrawView(view, lists_, lights_);
  }
  // A clip left over from the last frame must not cut this frame's quads; width 0 means none. The
  // handlers raised next fill the queue, which is drawn and then emptied.
  clip_ = {};
  Graphics::OverlayPass().Raise();
  device_->DrawOverlay(overlay_);
  overlay_.clear();
}

void RenderSystem::EndFrame() {
  device_->Present();
  // Copied before the reset, so LastFrameStats keeps the finished frame while counting starts
  // again.
  lastStats_ = device_->Stats();
  device_->ResetStats();
}

}  // namespace engine
