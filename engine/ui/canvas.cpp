/*
 * Sizes a canvas in its own units. On screen, Rect divides the current screen size by ScaleFactor,
 * so both follow a resize. World-space canvases ignore the screen and keep a factor of 1.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

float Canvas::ScaleFactor() const {
  if (renderMode == RenderMode::WorldSpace) return 1.f;
  glm::vec2 screen = glm::vec2(Input::ScreenSize());
  // Keeps log2 off zero and negative ratios, and Rect from dividing by zero.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.f;
  float byWidth = std::log2(screen.x / referenceResolution.x);
  float byHeight = std::log2(screen.y / referenceResolution.y);
  if (expand) return std::exp2(std::min(byWidth, byHeight));
  // With a 720 x 1280 reference, a 1440 x 1280 screen gives logs 1 and 0; at 0.5 the scale is
  // 2^0.5, about 1.41.
  return std::exp2(byWidth + (byHeight - byWidth) * matchWidthOrHeight);
}

UiRect Canvas::Rect() const {
  if (renderMode == RenderMode::WorldSpace) {
    auto* rect = GetComponent<RectTransform>();
    glm::vec2 size = rect != nullptr ? rect->SizeDelta() : referenceResolution;
    return {{0.f, 0.f}, size};
  }
  return {{0.f, 0.f}, glm::vec2(Input::ScreenSize()) / ScaleFactor()};
}

bool Canvas::IsRoot() const {
  for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent())
    if (t->GetSceneObject().GetComponent<Canvas>() != nullptr) return false;
  return true;
}

void Canvas::OnCreate() {
  UiSystem::Get();
}

}  // namespace engine
