#pragma once
// Device-independent units: distances that mean the same physical length on every screen.
// At 160 dots per inch one unit is one pixel; at 320 DPI it is two.
#include "engine/input/input.h"

namespace engine {

class DeviceUnits {
 public:
  static float FromPixels(float pixels) { return pixels * kReferenceDpi / Input::Dpi(); }
  static float ToPixels(float units) { return units * Input::Dpi() / kReferenceDpi; }
  static constexpr float kReferenceDpi = 160.f;
};

}  // namespace engine
