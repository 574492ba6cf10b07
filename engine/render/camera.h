#pragma once
// A camera: sees along its object's forward axis (+z) with a vertical field of view, and draws
// what it sees into the screen or into its target render texture. Cameras draw in order of
// `depth` (lower first); the one tagged "MainCamera" is Camera::Main().
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/bounds.h"
#include "engine/render/color.h"
#include "engine/render/render_texture.h"
#include "engine/scene/component.h"

namespace engine {

struct Ray {
  glm::vec3 origin{0.f};
  glm::vec3 direction{0, 0, 1};  // unit length
};

class Camera : public Component {
 public:
  enum class ClearFlags { Sky, SolidColor, DepthOnly, Nothing };

  float fieldOfView = 60.f;     // vertical, degrees
  float nearClipPlane = 0.3f;   // units
  float farClipPlane = 1000.f;  // units
  ClearFlags clearFlags = ClearFlags::Sky;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};  // for SolidColor
  float depth = 0.f;                               // draw order among cameras, lower first
  int cullingMask = -1;                            // layers drawn, one bit per layer
  // Null draws into the screen. A camera with a target draws there every frame it is enabled.
  std::shared_ptr<RenderTexture> targetTexture;

  // The first enabled camera on an active object tagged "MainCamera", or null.
  static Camera* Main();

  // Width / height of the target (or the screen) unless set.
  float Aspect() const;
  void SetAspect(float aspect) { aspectOverride_ = aspect; }
  void ResetAspect() { aspectOverride_ = 0.f; }
  // The target's size in pixels, or the screen's.
  glm::ivec2 PixelSize() const;

  glm::mat4 ViewMatrix() const;        // world to eye space (right-handed, looking down -z)
  glm::mat4 ProjectionMatrix() const;  // eye to clip space
  glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }
  // Whether any part of the world box lies inside the view.
  bool Sees(const Bounds& world) const { return BoxInView(ViewProjection(), world); }
  // The same test against a precomputed view-projection matrix.
  static bool BoxInView(const glm::mat4& viewProjection, const Bounds& world);

  // Screen pixels (bottom-left origin) and z in units in front of the camera.
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
  Ray ScreenPointToRay(glm::vec2 pixels) const;

  // Draws this camera once, now, into its target (or the screen).
  void Render();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float aspectOverride_ = 0.f;
};

}  // namespace engine
