#pragma once
// One pointer contact as the gesture classifier sees it: a touch, a mouse button or the pen.
#include <optional>

#include <glm/glm.hpp>

#include "engine/input/pointer.h"

struct VexaPointer {
  bool Contact = false;     // pressed now
  int InputId = 0;          // finger id, or one of Helpers' mouse and pen ids
  glm::vec2 Position{0.f};  // screen pixels, origin bottom left
  std::optional<glm::vec2> Tilt;
  std::optional<float> Pressure;
  std::optional<glm::vec2> Radius;
  std::optional<float> Twist;

  static VexaPointer From(const engine::PointerRecord& p) {
    return {p.contact, p.inputId, p.position, p.tilt, p.pressure, p.radius, p.twist};
  }
};
