#pragma once
// A texture the graphics device draws into: a camera's target, or the temporary surface of a
// resize. Colour is 8 bits per channel RGBA; depthBits is 0 (none), 16 or 24.
//
//   auto target = std::make_shared<RenderTexture>(256, 256, 24);
//   camera->targetTexture = target; camera->Render();
//   Graphics::SetActive(target.get()); Graphics::ReadPixels(*tex, {0, 0, 256, 256}, 0, 0);
#include <memory>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/mesh.h"
#include "engine/render/texture2d.h"

namespace engine {

class RenderTexture {
 public:
  // width and height in pixels, at least 1 (std::invalid_argument otherwise).
  RenderTexture(int width, int height, int depthBits = 24);
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int DepthBits() const { return depthBits_; }
  FilterMode GetFilterMode() const { return filter_; }
  void SetFilterMode(FilterMode mode) { filter_ = mode; }

  // Frees the device surface now (it is made again on next use).
  void Release() {
    gpu.reset();
    cpuPixels.clear();
  }

  // A surface of that size from a small pool; give it back with ReleaseTemporary.
  static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0);
  static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);

  // The device's surface (framebuffer); made by the device.
  std::unique_ptr<GpuResource> gpu;
  // The null device keeps the pixels here, bottom row first, so reads and copies work headless.
  std::vector<Color> cpuPixels;

 private:
  int width_, height_, depthBits_;
  FilterMode filter_ = FilterMode::Bilinear;
};

}  // namespace engine
