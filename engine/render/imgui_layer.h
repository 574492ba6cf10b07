#pragma once
// The developer overlays (frame rate, console) drawn with Dear ImGui over the finished picture.
// Panels register while they are enabled; ImGui starts with the first panel on an OpenGL device
// and costs nothing while no panel is registered or the device is the null one.
#include <vector>

union SDL_Event;

namespace engine {

class GlWindow;

class ImGuiPanel {
 public:
  virtual ~ImGuiPanel() = default;
  // Called between ImGui's NewFrame and Render, once per drawn frame.
  virtual void DrawImGui() = 0;
};

class ImGuiLayer {
 public:
  static void Add(ImGuiPanel* panel);
  static void Remove(ImGuiPanel* panel);
  static const std::vector<ImGuiPanel*>& Panels();
  // The window's events, so panels can be clicked and scrolled; false when ImGui is not running.
  // Returns true when ImGui wants the event for itself (the pointer is over a panel).
  static bool ProcessEvent(const SDL_Event& event);

  // ImGui's window-system side, for the renderer: the SDL back end on the desktop, the canvas in
  // the browser build.
  static void StartPlatform(GlWindow& window);
  static void StopPlatform();
  static void NewPlatformFrame();
};

}  // namespace engine
