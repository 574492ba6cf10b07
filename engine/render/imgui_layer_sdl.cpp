// The developer panels' window-system side on the desktop: SDL's events and window through
// Dear ImGui's SDL2 back end.
#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>

#include "engine/render/gl_window.h"
#include "engine/render/imgui_layer.h"

namespace engine {

bool ImGuiLayer::ProcessEvent(const SDL_Event& event) {
  if (ImGui::GetCurrentContext() == nullptr) return false;
  ImGui_ImplSDL2_ProcessEvent(&event);
  const ImGuiIO& io = ImGui::GetIO();
  bool pointer = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
                 event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEWHEEL;
  return pointer && io.WantCaptureMouse;
}

void ImGuiLayer::StartPlatform(GlWindow& window) {
  ImGui_ImplSDL2_InitForOpenGL(window.Window(), window.Context());
}
void ImGuiLayer::StopPlatform() {
  ImGui_ImplSDL2_Shutdown();
}
void ImGuiLayer::NewPlatformFrame() {
  ImGui_ImplSDL2_NewFrame();
}

}  // namespace engine
