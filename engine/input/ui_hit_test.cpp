/*
 * Keeps one program-wide hit test and puts positions to it, given directly or looked up by pointer
 * id.
 */
#include "engine/input/ui_hit_test.h"

#include "engine/input/input.h"

namespace engine {

namespace {
// Built on first use, so SetTest works even during static initialisation.
std::function<bool(glm::vec2)>& Test() {
  static std::function<bool(glm::vec2)> test;
  return test;
}
}  // namespace

void UiHitTest::SetTest(std::function<bool(glm::vec2 pixels)> test) {
  Test() = std::move(test);
}

bool UiHitTest::IsOverUi(glm::vec2 pixels) {
  return Test() ? Test()(pixels) : false;
}

bool UiHitTest::IsPointerOverUi(int pointerId) {
  for (const auto& p : Input::ActivePointers())
    if (p.inputId == pointerId) return IsOverUi(p.position);
  return false;
}

}  // namespace engine
