#pragma once
// The renderer's place in the frame. In the render phase it lets the cameras see (visibility
// notifications), draws each enabled camera (render-texture cameras first, then by depth), then
// the overlay; at the end of the frame it presents. The device decides whether anything is
// really drawn: the null device of headless runs only keeps the visibility and the clears.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/render/batching.h"
#include "engine/render/render_device.h"

namespace engine {

class Renderer;

class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(std::unique_ptr<RenderDevice> device);
  ~RenderSystem() override;

  // The system of the running engine, or null.
  static RenderSystem* Current();
  RenderDevice& Device() { return *device_; }

  void Render() override;
  void EndFrame() override;
  void Shutdown() override;

  // Draws one camera now (Camera::Render).
  void RenderCamera(Camera& camera);
  // The overlay's queue for this frame (Graphics::Draw* append to it).
  std::vector<OverlayQuad>& OverlayQueue() { return overlay_; }
  RectInt& OverlayClip() { return clip_; }

  // Items drawn last frame, for the benchmark and the frame-rate display.
  int DrawnItems() const { return drawnItems_; }
  // The device's draw calls and triangles of the last whole frame (views, overlay, blits).
  const DrawStats& LastFrameStats() const { return lastStats_; }
  const Batcher& Batching() const { return batcher_; }
  // Batching on (the default) or off: off, every renderer's submeshes are drawn one by one.
  void SetBatching(bool on) { batching_ = on; }

 private:
  void UpdateVisibility();
  void CollectLights();
  void BuildLists(const Camera& camera, const CameraView& view);
  CameraView ViewOf(const Camera& camera) const;

  std::unique_ptr<RenderDevice> device_;
  std::vector<Camera*> cameras_;                     // this frame's, in draw order
  std::vector<glm::mat4> viewProj_;                  // per camera in cameras_
  std::vector<Renderer*> renderers_;                 // snapshot of the world's
  std::vector<Renderer*> heard_;                     // the renderers whose objects listen for visibility
  std::pair<std::uint64_t, std::uint64_t> heardOf_;  // the world's and the listeners' versions it is of
  bool heardKnown_ = false;
  DrawLists lists_;
  FrameLights lights_;
  std::vector<OverlayQuad> overlay_;
  RectInt clip_;
  int drawnItems_ = 0;
  DrawStats lastStats_;
  Batcher batcher_;
  bool batching_ = true;
};

}  // namespace engine
