/*
 * Averages frame time over a window of unscaled time and shows the result in an ImGui panel.
 * OnUpdate gathers time and frames, and replaces the figures and their text only when the window
 * is full, so the display holds steady in between.
 */
#include "engine/render/frame_rate_display.h"

#include <imgui.h>

#include <fmt/format.h>

#include "engine/engine.h"

namespace engine {

void FrameRateDisplay::OnEnable() {
  text_.reserve(32);
  ImGuiLayer::Add(this);
}

void FrameRateDisplay::OnDisable() { ImGuiLayer::Remove(this); }

void FrameRateDisplay::OnUpdate() {
  windowSeconds_ += Time::unscaledDeltaTime();
  ++windowFrames_;
  if (windowSeconds_ < averageSeconds || windowFrames_ == 0) return;
  // With 30 frames in 0.5 s this is 0.5 * 1000 / 30 = 16.7 ms, which gives 60 FPS.
  ms_ = static_cast<float>(windowSeconds_ * 1000.0 / windowFrames_);
  fps_ = ms_ > 0.f ? 1000.f / ms_ : 0.f;
  text_.clear();
  fmt::format_to(std::back_inserter(text_), "{:.1f} FPS ({:.1f} ms)", fps_, ms_);
  windowSeconds_ = 0;
  windowFrames_ = 0;
}

void FrameRateDisplay::DrawImGui() {
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(0.5f);
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                           ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs;
  if (ImGui::Begin("Frame rate", nullptr, flags)) ImGui::TextUnformatted(text_.empty() ? "-- FPS" : text_.c_str());
  ImGui::End();
}

}  // namespace engine
