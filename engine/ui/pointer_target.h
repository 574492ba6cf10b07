#pragma once
// What the event system tells the element that takes a pointer: buttons, sliders and scroll lists.
#include <glm/glm.hpp>

namespace engine {

struct PointerData {
  int pointerId = 0;
  glm::vec2 position{0.f};       // screen pixels, bottom-left origin
  glm::vec2 pressPosition{0.f};  // where the press began
  glm::vec2 delta{0.f};          // movement since the previous event of this pointer
  double time = 0;               // seconds since start
};

class PointerTarget {
 public:
  virtual ~PointerTarget() = default;
  // False while it (or a group above) is not interactable: it still takes the pointer, so
  // nothing behind reacts, but does nothing with it.
  virtual bool AcceptsInput() const = 0;
  virtual void OnPointerDown(const PointerData&) {}
  // The pressed pointer moved; `over` says whether it is still over this element.
  virtual void OnPressedMove(const PointerData&, bool /*over*/) {}
  // The press ended (released, or taken over by a drag when `cancelled`).
  virtual void OnPointerUp(const PointerData&, bool /*cancelled*/) {}
  // Released over the element it was pressed on, without dragging.
  virtual void OnPointerClick(const PointerData&) {}

  // Drags: a press that moves further than the drag threshold goes to the nearest element (the
  // pressed one or one above it) that wants drags.
  virtual bool WantsDrag() const { return false; }
  virtual void OnBeginDrag(const PointerData&) {}
  virtual void OnDrag(const PointerData&) {}
  virtual void OnEndDrag(const PointerData&) {}
};

}  // namespace engine
