#pragma once
// The device of headless runs: draws nothing, costs nothing per frame, but keeps render textures
// as pixels in memory so that copies (Blit), reads and clears give the right results. A camera's
// view is its clear colour; the screen reads as the colour its last camera cleared to.
#include "engine/render/render_device.h"

namespace engine {

class NullRenderDevice : public RenderDevice {
 public:
  bool IsNull() const override { return true; }
  glm::ivec2 ScreenSize() const override;
  void BeginFrame() override {}
  void DrawView(const CameraView& view, const DrawLists& lists, const FrameLights& lights) override;
  void DrawOverlay(std::span<const OverlayQuad>) override {}
  void Present() override {}
  void Blit(const Texture2D& source, RenderTexture* target) override;
  void ReadPixels(RenderTexture* source, RectInt rect, Texture2D& dest, int dx, int dy) override;
  void Clear(RenderTexture* target, const Color& color) override;

 private:
  Color screen_{0, 0, 0, 1};
};

}  // namespace engine
