#pragma once
// The developer's frame-rate display: frames per second and the frame time in milliseconds,
// averaged over the last half second of real time, in a small panel at the top left; below it
// the median and 99th percentile of that half second's frame times and the renderer's draw calls
// and triangles of the last frame.
#include <array>
#include <string>

#include "engine/render/imgui_layer.h"
#include "engine/scene/component.h"

namespace engine {

class FrameRateDisplay : public Component, public ImGuiPanel {
 public:
  float averageSeconds = 0.5f;  // window of the average, seconds of real time

  float FramesPerSecond() const { return fps_; }
  float FrameMilliseconds() const { return ms_; }
  // "60.0 FPS (16.7 ms)"
  const std::string& Text() const { return text_; }
  // "p50 16.7 ms, p99 16.9 ms, 42 draw calls, 5400 triangles"
  const std::string& StatsText() const { return stats_; }

  void DrawImGui() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  float fps_ = 0.f, ms_ = 0.f;
  double windowSeconds_ = 0;
  int windowFrames_ = 0;
  std::array<float, 256> windowMs_{};  // the window's frame times (the first 256)
  std::string text_, stats_;
};

}  // namespace engine
