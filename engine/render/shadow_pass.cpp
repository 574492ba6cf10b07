#include "engine/render/shadow_pass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {

// Casters this far beyond the view's slice towards the sun still throw shadows into it: a 20-unit
// tower behind the camera under a low sun. Depth precision is spent on this reach, so it is not huge.
constexpr float kCasterReach = 40.f;  // units

// A slab whose height is under this share of its smaller width (the ground, the track, a finish
// line) shades only what lies under it, which nobody sees: it receives shadows but is left out of
// the map, where it would cost a fill of the whole map every frame.
constexpr float kSlabRatio = 0.05f;

bool IsSlab(const Bounds& b) {
  return b.extents.y < kSlabRatio * std::min(b.extents.x, b.extents.z);
}

bool InMask(const Camera& c, const Component& r) {
  return (c.cullingMask >> r.GetSceneObject().Layer()) & 1;
}

}  // namespace

ShadowFit FitShadowMap(const CameraView& view, glm::vec3 sunDirection, float distance, int mapSize) {
  // The view's frustum corners, the far ones pulled in to `distance` along each corner's ray.
  const glm::mat4 inverse = glm::inverse(view.projection * view.view);
  glm::vec3 corners[8];
  for (int i = 0; i < 4; ++i) {
    glm::vec2 ndc{(i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f};
    glm::vec4 n = inverse * glm::vec4(ndc, -1.f, 1.f), f = inverse * glm::vec4(ndc, 1.f, 1.f);
    corners[i] = glm::vec3(n) / n.w;
    corners[i + 4] = glm::vec3(f) / f.w;
  }
  glm::vec3 nearMid(0.f), farMid(0.f);
  for (int i = 0; i < 4; ++i) {
    nearMid += corners[i] * 0.25f;
    farMid += corners[i + 4] * 0.25f;
  }
  const glm::vec3 forward = glm::normalize(farMid - nearMid);
  for (int i = 0; i < 4; ++i) {
    float dn = glm::dot(corners[i] - view.position, forward),
          df = glm::dot(corners[i + 4] - view.position, forward);
    float t = df > dn ? std::clamp((distance - dn) / (df - dn), 0.f, 1.f) : 1.f;
    corners[i + 4] = corners[i] + (corners[i + 4] - corners[i]) * t;
  }
  glm::vec3 centre(0.f);
  for (const glm::vec3& c : corners) centre += c * 0.125f;
  float radius = 0.f;
  for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
  // A sphere keeps the map's size fixed as the camera turns; round it so float noise cannot
  // change the texel size from frame to frame.
  radius = std::ceil(radius * 4.f) / 4.f;

  const glm::vec3 dir = glm::normalize(sunDirection);
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  ShadowFit fit;
  fit.lightView = glm::lookAt(glm::vec3(0.f), dir, up);
  glm::vec3 c = glm::vec3(fit.lightView * glm::vec4(centre, 1.f));
  // Whole texels only: the map slides across the world in steps of one texel, so edges stay still.
  const float texel = 2.f * radius / static_cast<float>(std::max(mapSize, 1));
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  // The light looks along its -z: larger z is nearer the sun.
  fit.volumeMin = {c.x - radius, c.y - radius, c.z - radius};
  fit.volumeMax = {c.x + radius, c.y + radius, c.z + radius + kCasterReach};
  fit.lightProjection = glm::ortho(fit.volumeMin.x, fit.volumeMax.x, fit.volumeMin.y, fit.volumeMax.y,
                                   -fit.volumeMax.z, -fit.volumeMin.z);
  return fit;
}

bool CastsInto(const ShadowFit& fit, const Bounds& worldBounds) {
  Bounds b = worldBounds.Transformed(fit.lightView);
  return glm::all(glm::lessThanEqual(b.Min(), fit.volumeMax)) &&
         glm::all(glm::lessThanEqual(fit.volumeMin, b.Max()));
}

void PrepareShadows(const Camera& camera, const CameraView& view, const FrameLights& lights,
                    const std::vector<Renderer*>& renderers, DrawLists& lists) {
  lists.shadow.enabled = false;
  lists.shadow.casters.clear();
  lists.blobs.clear();
  const RenderSettings& rs = RenderSettings::Current();
  const bool sun = glm::dot(lights.sunColor, lights.sunColor) > 0.f;
  if (!sun || rs.shadows == ShadowQuality::Off) return;

  if (rs.shadows == ShadowQuality::Blob) {
    const glm::mat4 vp = view.projection * view.view;
    for (const BlobShadow* b : BlobShadow::All()) {
      if (!b->IsActiveAndEnabled() || !InMask(camera, *b)) continue;
      glm::vec3 at = b->GetTransform().Position();
      if (!Camera::BoxInView(vp, {at, glm::vec3(b->radius, 0.05f, b->radius)})) continue;
      lists.blobs.push_back({at, b->radius, std::clamp(b->opacity, 0.f, 1.f)});
    }
    return;
  }

  const ShadowFit fit = FitShadowMap(view, lights.sunDirection, rs.shadowDistance, rs.shadowMapSize);
  for (Renderer* r : renderers) {
    if (!r->castShadows || !r->IsActiveAndEnabled() || !InMask(camera, *r)) continue;
    const Mesh* mesh = r->DrawMesh();
    if (mesh == nullptr || mesh->VertexCount() == 0) continue;
    const Bounds bounds = r->WorldBounds();
    if (IsSlab(bounds) || !CastsInto(fit, bounds)) continue;
    const glm::mat4 model = r->DrawMatrix();
    const auto& materials = r->SharedMaterials();
    for (int s = 0; s < mesh->SubMeshCount(); ++s) {
      if (mesh->GetTriangles(s).empty()) continue;
      const Material* m = materials.empty()
                              ? nullptr
                              : materials[std::min(static_cast<std::size_t>(s), materials.size() - 1)].get();
      if (m != nullptr && (m->unlit || m->IsTransparent())) continue;  // signs, glows, glass
      lists.shadow.casters.push_back({mesh, s, m, model, 0.f, r->receiveShadows});
    }
  }
  lists.shadow.enabled = !lists.shadow.casters.empty();
  lists.shadow.lightViewProjection = fit.lightProjection * fit.lightView;
  lists.shadow.distance = rs.shadowDistance;
}

}  // namespace engine
