#pragma once
// The graphics device's side of the renderer. The render system prepares what to draw (views,
// sorted draw lists, lights, overlay quads); a device draws it. Two devices exist: OpenGL (a
// window, or the offscreen video driver) and the null device of headless runs, which draws
// nothing but keeps render textures in memory so copies and reads still work.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture2d.h"

namespace engine {

class ParticleSystem;

struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;  // pixels, bottom-left origin
};

struct DrawItem {
  const Mesh* mesh = nullptr;
  int submesh = 0;
  const Material* material = nullptr;
  glm::mat4 model{1.f};
  float distance = 0.f;        // from the camera, for sorting transparent items
  bool receiveShadows = true;  // the sun's shadow map darkens it
};

// The sun's shadow map for one view: the light's projection fitted around the part of the view
// within the shadow distance, and what casts into it (culled to that light volume, not to the view:
// a pillar behind the camera still throws its shadow forward).
struct ShadowMapPass {
  bool enabled = false;
  glm::mat4 lightViewProjection{1.f};  // world to the map's clip space
  float distance = 0.f;                // units from the camera where the shadows have faded out
  std::vector<DrawItem> casters;
};

// A soft dark disc on the ground under a character (the cheap fallback for the shadow map).
struct BlobShadowItem {
  glm::vec3 position{0.f};  // centre, on the ground
  float radius = 0.5f;      // units
  float opacity = 0.5f;     // darkness at the centre, 0..1
};

struct FrameLights {
  glm::vec3 sunDirection{0, -1, 0};  // the way the light travels, unit length
  glm::vec3 sunColor{0.f};           // colour times intensity; zero without a sun
  int pointCount = 0;
  glm::vec3 pointPosition[8];
  glm::vec3 pointColor[8];
  float pointRange[8] = {};
};

struct CameraView {
  glm::mat4 view{1.f}, projection{1.f};
  glm::vec3 position{0.f}, right{1, 0, 0}, up{0, 1, 0};
  Camera::ClearFlags clear = Camera::ClearFlags::Sky;
  Color background;
  RenderTexture* target = nullptr;  // null: the screen
  glm::ivec2 size{1, 1};            // pixels
};

struct DrawLists {
  std::vector<DrawItem> opaque;       // in any order
  std::vector<DrawItem> transparent;  // far to near
  std::vector<const ParticleSystem*> particles;
  ShadowMapPass shadow;               // drawn first when enabled
  std::vector<BlobShadowItem> blobs;  // drawn over the opaque items
  void Clear() {
    opaque.clear();
    transparent.clear();
    particles.clear();
    shadow.enabled = false;
    shadow.casters.clear();
    blobs.clear();
  }
};

// One textured, tinted rectangle of the overlay (the UI), in screen pixels.
struct OverlayQuad {
  glm::vec2 min{0.f}, max{0.f};  // pixels, bottom-left origin
  glm::vec2 uvMin{0.f}, uvMax{1.f};
  Color color{1, 1, 1, 1};
  std::shared_ptr<Texture2D> texture;  // null: plain colour
  RectInt clip{0, 0, 0, 0};            // scissor rectangle; width 0 means none
};

// What the device was asked to draw since the last reset (the render system resets it every frame):
// draw calls issued and the triangles they cover. The developer panels are not counted.
struct DrawStats {
  int drawCalls = 0;
  std::int64_t triangles = 0;
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  const DrawStats& Stats() const { return stats_; }
  void ResetStats() { stats_ = {}; }
  virtual bool IsNull() const { return false; }
  // The screen's drawable size in pixels.
  virtual glm::ivec2 ScreenSize() const = 0;
  virtual void BeginFrame() = 0;
  virtual void DrawView(const CameraView& view, const DrawLists& lists, const FrameLights& lights) = 0;
  // Draws quads over the screen in order, blended.
  virtual void DrawOverlay(std::span<const OverlayQuad> quads) = 0;
  // Debug overlays (frame rate, console) and the swap to the window.
  virtual void Present() = 0;
  // Stretches `source` over all of `target` (null: the screen), sampled with the source's filter
  // mode (Point takes the nearest pixel).
  virtual void Blit(const Texture2D& source, RenderTexture* target) = 0;
  // Copies `rect` of `source` (null: the screen) into `dest` at (dx, dy); parts outside either
  // are skipped. Does not Apply `dest`.
  virtual void ReadPixels(RenderTexture* source, RectInt rect, Texture2D& dest, int dx, int dy) = 0;
  virtual void Clear(RenderTexture* target, const Color& color) = 0;

 protected:
  void CountDraw(std::int64_t triangles) {
    ++stats_.drawCalls;
    stats_.triangles += triangles;
  }

 private:
  DrawStats stats_;
};

}  // namespace engine
