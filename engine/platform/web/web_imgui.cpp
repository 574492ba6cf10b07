// The developer panels' window-system side in the browser: the canvas's size and the frame's time.
// The panels are shown but take no input here (the page's touches all go to the game).
#include <imgui.h>

#include "engine/engine.h"
#include "engine/render/gl_window.h"
#include "engine/render/imgui_layer.h"

namespace engine {

namespace {
GlWindow* g_window = nullptr;
}

void ImGuiLayer::StartPlatform(GlWindow& window) {
  g_window = &window;
  ImGui::GetIO().BackendPlatformName = "vorrin_web";
}

void ImGuiLayer::StopPlatform() {
  g_window = nullptr;
}

void ImGuiLayer::NewPlatformFrame() {
  ImGuiIO& io = ImGui::GetIO();
  glm::ivec2 size = g_window != nullptr ? g_window->DrawableSize() : glm::ivec2(1);
  io.DisplaySize = ImVec2(static_cast<float>(size.x), static_cast<float>(size.y));
  io.DisplayFramebufferScale = ImVec2(1.f, 1.f);
  float dt = Time::unscaledDeltaTime();
  io.DeltaTime = dt > 0.f ? dt : 1.f / 60.f;
}

}  // namespace engine
