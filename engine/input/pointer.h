#pragma once
// Pointer contacts (mouse buttons, touches, pen) as the engine reports them. Positions are screen
// pixels with the origin at the bottom left, y upward; time stamps are seconds of real time since
// start (simulated in headless runs).
#include <climits>
#include <optional>

#include <glm/glm.hpp>

namespace engine {

// Input ids: touches use their finger id (0, 1, ...); the mouse buttons and the pen use these.
struct PointerIds {
  static constexpr int kLeftMouse = -1;
  static constexpr int kRightMouse = -2;
  static constexpr int kMiddleMouse = -3;
  static constexpr int kPen = INT_MIN;
};

enum class PointerPhase { Pressed, Dragged, Released };

struct PointerRecord {
  bool contact = false;  // true while pressed
  int inputId = PointerIds::kLeftMouse;
  glm::vec2 position{0.f};  // screen pixels, bottom-left origin
  std::optional<glm::vec2> tilt;
  std::optional<float> pressure;
  std::optional<glm::vec2> radius;
  std::optional<float> twist;
};

struct PointerEvent {
  PointerPhase phase = PointerPhase::Pressed;
  PointerRecord pointer;
  double time = 0;  // seconds since start (Time::realtimeSinceStartup)
};

}  // namespace engine
