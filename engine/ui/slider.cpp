/*
 * Keeps a value in 0 to 1, mirrors it in the fill's right anchor and reports changes. Pointer
 * presses and drags are turned into a value and pass through SetValue like calls from code.
 */
#include "engine/ui/slider.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Slider::SetValue(float value) {
  float v = std::clamp(value, 0.f, 1.f);
  if (fill) {
    fill->anchorMin = {0.f, 0.f};
    fill->anchorMax = {v, 1.f};
    fill->offsetMin = fill->offsetMax = glm::vec2(0.f);
  }
  // The fill is set before this return, so even an unchanged value corrects its anchors, but no
  // event is raised.
  if (v == value_) return;
  // Stored before raising, so a listener that calls Value() reads the new one.
  value_ = v;
  valueChanged.Raise(v);
}

bool Slider::AcceptsInput() const {
  return interactable && IsActiveAndEnabled() && EffectiveGroup(GetSceneObject()).interactable;
}

void Slider::SetFromPointer(const PointerData& data) {
  if (!AcceptsInput()) return;
  auto* rect = GetComponent<RectTransform>();
  if (rect == nullptr) return;
  UiRect r = rect->ScreenRect();
  if (r.Size().x <= 0) return;
  // A bar from 100 to 500 pressed at 200 gives 0.25; SetValue clamps positions beyond the ends.
  SetValue((data.position.x - r.min.x) / r.Size().x);
}

}  // namespace engine
