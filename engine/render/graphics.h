#pragma once
// Direct access to the graphics device for code that works with pixels: copying a texture onto a
// render texture, reading pixels back, rendering one camera, and the overlay's drawing calls
// (the UI draws through these, after every camera, in screen pixels with the origin at the
// bottom left).
//
//   auto rt = RenderTexture::GetTemporary(64, 64);
//   Graphics::Blit(*icon, rt.get());                 // stretched onto it
//   Graphics::SetActive(rt.get());
//   auto small = Texture2D::Create(64, 64);
//   Graphics::ReadPixels(*small, {0, 0, 64, 64}, 0, 0); small->Apply();
//   Graphics::SetActive(nullptr); RenderTexture::ReleaseTemporary(rt);
//
// Without a render system (tests, tools) the calls go to a null device, which keeps render
// textures in memory: copies and reads still give correct pixels, cameras draw only their clear.
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/render/render_device.h"

namespace engine {

class Camera;

class Graphics {
 public:
  static RenderDevice& Device();
  // True when nothing is drawn (headless without --render).
  static bool IsNull() { return Device().IsNull(); }

  // The render texture that reads and clears use; null is the screen.
  static RenderTexture* Active();
  static void SetActive(RenderTexture* target);

  static void Blit(const Texture2D& source, RenderTexture* target) { Device().Blit(source, target); }
  // Reads `rect` of the active target into `dest` at (dx, dy). Call dest.Apply() to upload it.
  static void ReadPixels(Texture2D& dest, RectInt rect, int dx, int dy);
  static void Clear(const Color& color) { Device().Clear(Active(), color); }

  // Draws `camera` once, now, into its target (or the screen).
  static void RenderCamera(Camera& camera);

  // ---- the overlay: queued during the frame's overlay pass, drawn in call order
  // Raised once per drawn frame after the cameras; overlay drawing belongs in its handlers.
  static Event<>& OverlayPass();
  static void DrawRect(glm::vec2 min, glm::vec2 max, const Color& color);
  static void DrawTexture(glm::vec2 min, glm::vec2 max, std::shared_ptr<Texture2D> texture,
                          const Color& tint = {1, 1, 1, 1}, glm::vec2 uvMin = {0, 0},
                          glm::vec2 uvMax = {1, 1});
  // Text with its baseline starting at `origin`, letters `pixelSize` tall.
  static void DrawText(std::string_view text, glm::vec2 origin, float pixelSize, const Color& color);
  // Width and line height of `text` in pixels.
  static glm::vec2 MeasureText(std::string_view text, float pixelSize);
  // Later overlay calls draw only inside `rect` (width 0: everywhere).
  static void SetOverlayClip(RectInt rect);
};

}  // namespace engine
