#pragma once
// How the prototype's hero controllers read the pointer: as a phone engine's "mouse", where the
// first finger stands in for the primary mouse button, plus the raw touch list. Positions are
// screen pixels (bottom-left origin), as the input system delivers them this frame.
#include <optional>

#include <glm/glm.hpp>

namespace engine {
class Camera;
}

struct ProtoPointer {
  // The primary button (left mouse button or finger 0) went down this frame.
  static bool PrimaryPressedThisFrame();
  // The primary button is held now.
  static bool PrimaryHeld();
  // Where the primary pointer is (or was last seen); the screen's centre before any input.
  static glm::vec2 PrimaryPosition();
  // Fingers in contact now (the mouse and the pen are not touches).
  static int TouchCount();
  // The position of the only finger in contact when it touched down this frame.
  static std::optional<glm::vec2> SingleTouchBegan();

  // The world point `depth` units in front of `camera` under the screen point `pixels` (the depth
  // measured along the camera's view axis).
  static glm::vec3 ScreenToWorldPoint(const engine::Camera& camera, glm::vec2 pixels, float depth);
};
