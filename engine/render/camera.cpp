#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/input.h"
#include "engine/render/graphics.h"
#include "engine/render/render_world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

Camera* Camera::Main() {
  for (Camera* c : RenderWorld::Cameras())
    if (c->CompareTag("MainCamera")) return c;
  return nullptr;
}

glm::ivec2 Camera::PixelSize() const {
  if (targetTexture) return {targetTexture->Width(), targetTexture->Height()};
  return Input::ScreenSize();
}

float Camera::Aspect() const {
  if (aspectOverride_ > 0.f) return aspectOverride_;
  glm::ivec2 size = PixelSize();
  return size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.f;
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // The engine's cameras look along +z; eye space looks along -z, so z turns over.
  glm::mat4 world = glm::translate(glm::mat4(1.f), t.Position()) * glm::mat4_cast(t.Rotation());
  return glm::scale(glm::mat4(1.f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

bool Camera::BoxInView(const glm::mat4& vp, const Bounds& world) {
  // A corner p is beyond a clip plane when side * clip[axis] > clip.w, that is when
  // dot(side * row[axis] - row[3], (p, 1)) > 0. The box is outside when its corner with the
  // smallest such value (per coordinate the low or the high end, by the sign of the plane's
  // coefficient) is beyond one plane.
  const glm::vec3 lo = world.Min(), hi = world.Max();
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.f, 1.f}) {
      float d = side * vp[3][axis] - vp[3][3];
      for (int k = 0; k < 3; ++k) {
        float a = side * vp[k][axis] - vp[k][3];
        d += a * (a >= 0.f ? lo[k] : hi[k]);
      }
      if (d > 0.f) return false;
    }
  }
  return true;
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  glm::vec4 eye = ViewMatrix() * glm::vec4(world, 1.f);
  glm::vec4 clip = ProjectionMatrix() * eye;
  glm::vec2 ndc = clip.w != 0.f ? glm::vec2(clip) / clip.w : glm::vec2(0.f);
  glm::vec2 size = PixelSize();
  return {(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, -eye.z};
}

Ray Camera::ScreenPointToRay(glm::vec2 pixels) const {
  glm::vec2 size = PixelSize();
  glm::vec2 ndc = pixels / size * 2.f - 1.f;
  glm::mat4 inv = glm::inverse(ViewProjection());
  glm::vec4 nearP = inv * glm::vec4(ndc, -1.f, 1.f), farP = inv * glm::vec4(ndc, 1.f, 1.f);
  glm::vec3 a = glm::vec3(nearP) / nearP.w, b = glm::vec3(farP) / farP.w;
  return {a, glm::normalize(b - a)};
}

void Camera::Render() {
  Graphics::RenderCamera(*this);
}

void Camera::OnEnable() {
  RenderWorld::Add(this);
}
void Camera::OnDisable() {
  RenderWorld::Remove(this);
}

}  // namespace engine
