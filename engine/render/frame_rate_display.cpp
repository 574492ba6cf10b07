/*
 * Collects real frame times in OnUpdate until the averaging window has passed, then turns them
 * into two strings and starts a new window. DrawImGui shows the latest strings, so the panel
 * changes once per window, not every frame. Enabling registers the object with the ImGui layer and
 * disabling removes it.
 */
#include "engine/render/frame_rate_display.h"

#include <imgui.h>

#include <algorithm>

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/render/render_system.h"

namespace engine {

void FrameRateDisplay::OnEnable() {
  text_.reserve(32);
  stats_.reserve(80);
  ImGuiLayer::Add(this);
}

void FrameRateDisplay::OnDisable() {
  ImGuiLayer::Remove(this);
}

void FrameRateDisplay::OnUpdate() {
  windowSeconds_ += Time::unscaledDeltaTime();
  if (static_cast<std::size_t>(windowFrames_) < windowMs_.size())
    windowMs_[static_cast<std::size_t>(windowFrames_)] =
        static_cast<float>(Time::unscaledDeltaTime() * 1000.0);
  ++windowFrames_;
  // The frame that reaches the limit closes the window, so windows run slightly long and the
  // average divides by the time actually gathered.
  if (windowSeconds_ < averageSeconds || windowFrames_ == 0) return;
  ms_ = static_cast<float>(windowSeconds_ * 1000.0 / windowFrames_);
  fps_ = ms_ > 0.f ? 1000.f / ms_ : 0.f;
  text_.clear();
  fmt::format_to(std::back_inserter(text_), "{:.1f} FPS ({:.1f} ms)", fps_, ms_);
  const auto kept = std::min<std::size_t>(static_cast<std::size_t>(windowFrames_), windowMs_.size());
  const auto end = windowMs_.begin() + static_cast<std::ptrdiff_t>(kept);
  std::sort(windowMs_.begin(), end);
  // Nearest-rank picks from the sorted part: 30 kept frames give index 14 for the median and 28
  // for the 99th percentile. The increment above keeps the count at one or more.
  const float p50 = windowMs_[(kept - 1) / 2], p99 = windowMs_[(kept - 1) * 99 / 100];
  const RenderSystem* render = RenderSystem::Current();
  const DrawStats drawn = render ? render->LastFrameStats() : DrawStats{};
  stats_.clear();
  fmt::format_to(std::back_inserter(stats_), "p50 {:.1f} ms, p99 {:.1f} ms, {} draw calls, {} triangles", p50,
                 p99, drawn.drawCalls, drawn.triangles);
  windowSeconds_ = 0;
  windowFrames_ = 0;
}

void FrameRateDisplay::DrawImGui() {
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(0.5f);
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                           ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs;
  if (ImGui::Begin("Frame rate", nullptr, flags)) {
    ImGui::TextUnformatted(text_.empty() ? "-- FPS" : text_.c_str());
    if (!stats_.empty()) ImGui::TextUnformatted(stats_.c_str());
  }
  ImGui::End();
}

}  // namespace engine
