/*
 * Keeps one shared list of raw panel pointers and owns none of them, so a panel has to be removed
 * before it is destroyed.
 */
#include "engine/render/imgui_layer.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<ImGuiPanel*>& List() {
  static std::vector<ImGuiPanel*> panels;
  return panels;
}
}  // namespace

void ImGuiLayer::Add(ImGuiPanel* panel) {
  auto& l = List();
  if (std::find(l.begin(), l.end(), panel) == l.end()) l.push_back(panel);
}

void ImGuiLayer::Remove(ImGuiPanel* panel) {
  std::erase(List(), panel);
}

const std::vector<ImGuiPanel*>& ImGuiLayer::Panels() {
  return List();
}

}  // namespace engine
