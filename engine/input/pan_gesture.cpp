#include "engine/input/pan_gesture.h"

#include "engine/input/device_units.h"

namespace engine {

namespace {
bool IsFinger(int id) {
  return id != PointerIds::kRightMouse && id != PointerIds::kMiddleMouse;
}
}  // namespace

void PanGesture::Reset() {
  pointer_.reset();
  state_ = State::Possible;
  delta_ = glm::vec2(0.f);
}

void PanGesture::Update(State state, glm::vec2 position) {
  delta_ = position - position_;
  position_ = position;
  state_ = state;
  StateUpdated.Raise(*this);
}

void PanGesture::HandlePointer(const PointerEvent& event) {
  int id = event.pointer.inputId;
  glm::vec2 at = event.pointer.position;
  switch (event.phase) {
    case PointerPhase::Pressed:
      if (pointer_ || !IsFinger(id)) return;  // one finger at a time
      pointer_ = id;
      start_ = position_ = at;
      delta_ = glm::vec2(0.f);
      state_ = State::Possible;
      return;
    case PointerPhase::Dragged:
      if (!pointer_ && IsFinger(id) && event.pointer.contact) {
        // A finger that was already down when this recogniser was added (or when the finger it
        // followed lifted) is taken up at its first move; the drag counts from there.
        pointer_ = id;
        start_ = position_ = at;
        delta_ = glm::vec2(0.f);
        state_ = State::Possible;
        return;
      }
      if (pointer_ != id) return;
      if (state_ == State::Possible) {
        if (at == position_ || DeviceUnits::FromPixels(glm::length(at - start_)) < thresholdUnits) return;
        Update(State::Began, at);
      } else {
        Update(State::Executing, at);
      }
      return;
    case PointerPhase::Released:
      if (pointer_ != id) return;
      if (state_ != State::Possible) Update(State::Ended, at);
      Reset();
      return;
  }
}

}  // namespace engine
