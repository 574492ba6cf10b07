#pragma once
// The OpenGL back end: the lit, flat-shaded low-poly look (base colour times ambient plus one sun
// and up to eight point lights, distance fog, a sky gradient), sorted transparent objects,
// billboard particles, the overlay and the ImGui panels. Everything is drawn into an off-screen
// "screen" surface first, which is what screen captures read; presenting copies it to the window.
//
// Shaders are written in the subset shared by GLSL 3.30 core and GLSL ES 3.00, so the same code
// runs on desktop OpenGL, the offscreen software driver and, later, phones and WebGL 2.
#include <map>
#include <memory>
#include <vector>

#include "engine/render/render_device.h"
#include "engine/render/texture2d.h"

namespace engine {

class GlWindow;

class GlRenderDevice : public RenderDevice, public TextureDevice {
 public:
  // `window` must outlive the device; its context is current.
  explicit GlRenderDevice(GlWindow& window);
  ~GlRenderDevice() override;

  glm::ivec2 ScreenSize() const override;
  void BeginFrame() override;
  void DrawView(const CameraView& view, const DrawLists& lists, const FrameLights& lights) override;
  void DrawOverlay(std::span<const OverlayQuad> quads) override;
  void Present() override;
  void Blit(const Texture2D& source, RenderTexture* target) override;
  void ReadPixels(RenderTexture* source, RectInt rect, Texture2D& dest, int dx, int dy) override;
  void Clear(RenderTexture* target, const Color& color) override;

  // TextureDevice: Apply sends pixels again; destruction frees the device copy.
  void Upload(const Texture2D& texture) override;
  void Release(const Texture2D& texture) override;

  // Waits for the GPU to finish (benchmarks time whole frames with it).
  void Finish();
  GlWindow& Window() { return window_; }

 private:
  struct Impl;
  GlWindow& window_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
