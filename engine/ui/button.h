#pragma once
// A control that runs its click listeners, in the order they were added, when a pointer is pressed
// and released on it without dragging. While held it shows its pressed tint on the graphics of its
// object and draws it a little smaller; while not interactable, its disabled tint.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_target.h"

namespace engine {

class Button : public Component, public PointerTarget {
 public:
  bool interactable = true;
  glm::vec4 normalTint{1.f};
  glm::vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.f};  // darker while held
  glm::vec4 disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
  // While held, the button and everything on it is drawn this much smaller about its centre (1:
  // no change). Only the drawing shrinks: the pointer still sees the full rectangle, so a finger
  // near the edge keeps its press.
  float pressedScale = 0.94f;

  // A listener that throws is reported on the error channel; the others still run.
  SubscriptionId AddListener(std::function<void()> listener);
  void RemoveListener(SubscriptionId id);
  void RemoveAllListeners();
  // Runs the listeners as a click would (used by keyboard shortcuts and tests).
  void Click();

  // The clip every button plays on the effects bus when clicked (a registered clip's name; empty,
  // the default, plays nothing).
  static void SetClickSound(std::string clipName);

  bool IsPressed() const { return pressed_ && over_; }
  // Interactable here and in every canvas group above.
  bool AcceptsInput() const override;
  glm::vec4 Tint() const;

  void OnPointerDown(const PointerData&) override;
  void OnPressedMove(const PointerData&, bool over) override;
  void OnPointerUp(const PointerData&, bool cancelled) override;
  void OnPointerClick(const PointerData&) override;

 protected:
  void OnDisable() override;

 private:
  Event<> onClick_;
  bool pressed_ = false;
  bool over_ = false;
};

}  // namespace engine
