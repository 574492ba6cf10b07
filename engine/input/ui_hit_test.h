#pragma once
// Whether a pointer is over a UI element. The UI layer installs the test (its event system knows
// the rectangles); without one nothing is over UI.
#include <functional>

#include <glm/glm.hpp>

namespace engine {

class UiHitTest {
 public:
  // `test` gets a screen position in pixels (bottom-left origin). Null removes it.
  static void SetTest(std::function<bool(glm::vec2 pixels)> test);
  static bool IsOverUi(glm::vec2 pixels);
  // For a pointer in contact now; false for one that is not.
  static bool IsPointerOverUi(int pointerId);
};

}  // namespace engine
