#pragma once
// A value from 0 to 1 shown as a fill that grows from the left edge (the level's countdown bar).
// When interactable, pressing or dragging along it sets the value.
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_target.h"

namespace engine {

class RectTransform;

class Slider : public Component, public PointerTarget {
 public:
  bool interactable = false;  // a display unless asked: progress bars must not steal drags
  Ref<RectTransform> fill;    // its right anchor follows the value
  Event<float> valueChanged;  // raised by SetValue and by the pointer when the value changes

  float Value() const { return value_; }
  // Clamped to [0, 1]; moves the fill at once.
  void SetValue(float value);

  bool AcceptsInput() const override;
  bool WantsDrag() const override { return AcceptsInput(); }
  void OnPointerDown(const PointerData& data) override { SetFromPointer(data); }
  void OnDrag(const PointerData& data) override { SetFromPointer(data); }

 private:
  void SetFromPointer(const PointerData& data);
  float value_ = 0.f;
};

}  // namespace engine
