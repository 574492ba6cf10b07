/*
 * Keeps the registered panels in order of registration and feeds window events to ImGui. The list
 * holds raw pointers, so a panel must be removed before it is destroyed.
 */
#include "engine/render/imgui_layer.h"

#include <algorithm>

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>

namespace engine {

namespace {
std::vector<ImGuiPanel*>& List() {
  static std::vector<ImGuiPanel*> panels;
  return panels;
}
}  // namespace

// A repeated Add changes nothing.
void ImGuiLayer::Add(ImGuiPanel* panel) {
  auto& l = List();
  if (std::find(l.begin(), l.end(), panel) == l.end()) l.push_back(panel);
}

void ImGuiLayer::Remove(ImGuiPanel* panel) { std::erase(List(), panel); }

const std::vector<ImGuiPanel*>& ImGuiLayer::Panels() { return List(); }

// Only mouse events can be claimed; others are forwarded too but return false.
bool ImGuiLayer::ProcessEvent(const SDL_Event& event) {
  if (ImGui::GetCurrentContext() == nullptr) return false;
  ImGui_ImplSDL2_ProcessEvent(&event);
  const ImGuiIO& io = ImGui::GetIO();
  bool pointer = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP || event.type == SDL_MOUSEMOTION ||
                 event.type == SDL_MOUSEWHEEL;
  return pointer && io.WantCaptureMouse;
}

}  // namespace engine
