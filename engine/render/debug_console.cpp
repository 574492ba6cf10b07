/*
 * Collects log lines while the component is enabled and draws them as an ImGui panel. Write fills
 * a bounded queue that DrawImGui reads, and hiding the panel stops only the drawing, so lines
 * logged meanwhile appear when it is shown again.
 */
#include "engine/render/debug_console.h"

#include <imgui.h>

#include "engine/input/input.h"

namespace engine {

void DebugConsole::OnEnable() {
  Log::AddSink(this);
  ImGuiLayer::Add(this);
}

void DebugConsole::OnDisable() {
  Log::RemoveSink(this);
  ImGuiLayer::Remove(this);
}

void DebugConsole::OnUpdate() {
  if (Input::GetKeyDown("`")) visible = !visible;
}

void DebugConsole::Write(LogChannel channel, std::string_view text) {
  // The new line goes in before the trimming, whose limit is at least 1, so the newest line stays
  // even when maxLines is 0.
  lines_.push_back({channel, std::string(text)});
  while (static_cast<int>(lines_.size()) > std::max(1, maxLines)) lines_.pop_front();
  scrollToBottom_ = true;
}

void DebugConsole::DrawImGui() {
  if (!visible) return;
  const ImGuiIO& io = ImGui::GetIO();
  float height = io.DisplaySize.y * 0.3f;
  ImGui::SetNextWindowPos(ImVec2(0, io.DisplaySize.y - height), ImGuiCond_Always);
  ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x, height), ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(0.6f);
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing;
  if (ImGui::Begin("Console", nullptr, flags)) {
    for (const Line& line : lines_) {
      ImVec4 colour = line.channel == LogChannel::Error     ? ImVec4(1.f, 0.4f, 0.4f, 1.f)
                      : line.channel == LogChannel::Warning ? ImVec4(1.f, 0.9f, 0.4f, 1.f)
                      : line.channel == LogChannel::Debug   ? ImVec4(0.7f, 0.7f, 0.7f, 1.f)
                                                            : ImVec4(1.f, 1.f, 1.f, 1.f);
      ImGui::PushStyleColor(ImGuiCol_Text, colour);
      ImGui::TextUnformatted(line.text.c_str());
      ImGui::PopStyleColor();
    }
    // The flag is used up once per batch of new lines, which leaves the developer free to scroll
    // back while nothing is logged.
    if (scrollToBottom_) ImGui::SetScrollHereY(1.f);
    scrollToBottom_ = false;
  }
  // ImGui requires End after Begin even when Begin returned false.
  ImGui::End();
}

}  // namespace engine
