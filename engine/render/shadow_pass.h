#pragma once
// Preparing the sun's shadows for one camera's view, per the render settings' shadow quality:
//   Map:  fits the light's orthographic projection around the view's frustum out to the shadow
//         distance (a sphere around that slice, snapped to whole texels so the shadows do not
//         shimmer as the camera moves) and gathers the casters whose bounds meet that light volume;
//   Blob: gathers a disc for every BlobShadow the view can see;
//   Off:  nothing.
// Without a sun there are no shadows of either kind.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/bounds.h"
#include "engine/render/render_device.h"

namespace engine {

class Camera;
class Renderer;

struct ShadowFit {
  glm::mat4 lightView{1.f};                  // world to light space (looking along the sun)
  glm::mat4 lightProjection{1.f};            // light space to the map's clip space
  glm::vec3 volumeMin{0.f}, volumeMax{0.f};  // the casters' box in light space
};

// The light volume for `view` (its projection must be a perspective one) and sun direction.
ShadowFit FitShadowMap(const CameraView& view, glm::vec3 sunDirection, float distance, int mapSize);

// Whether a world box meets the fit's light volume.
bool CastsInto(const ShadowFit& fit, const Bounds& worldBounds);

// Fills `lists.shadow` and `lists.blobs` for the view of `camera`.
void PrepareShadows(const Camera& camera, const CameraView& view, const FrameLights& lights,
                    const std::vector<Renderer*>& renderers, DrawLists& lists);

}  // namespace engine
