#pragma once
// Input ids of the pointers that are not fingers (touches use their finger id 0, 1, ...), and the
// small maths the gesture classifier shares.
#include <climits>
#include <string>

#include <glm/glm.hpp>

class Helpers {
 public:
  static constexpr int LeftMouseInputId = -1;
  static constexpr int RightMouseInputId = -2;
  static constexpr int MiddleMouseInputId = -3;
  static constexpr int PenInputId = INT_MIN;  // the smallest 32-bit integer

  // Equal within float rounding: a relative 1e-6, and a few of the smallest normal floats near 0.
  static bool Approximately(float a, float b);
  // The unit vector along `v`, or (0, 0) for a vector too short to have a direction.
  static glm::vec2 Normalized(glm::vec2 v);
  // The text form of values in on-screen tuning texts: "(12.00, 340.50)" for a position.
  static std::string ToText(glm::vec2 v);
};
