#pragma once
// A one-finger drag. It follows the first pointer that touches (touches and the left mouse
// button; the other mouse buttons are not fingers), begins once that pointer has moved
// `thresholdUnits`, reports every movement while it lasts, and ends on release. Each change is
// a state update to the subscribers, carrying the movement since the previous update. A finger
// already down when the recogniser is added is followed from its first move.
//
//   auto pan = std::make_shared<PanGesture>();
//   pan->StateUpdated.Subscribe([](PanGesture& g) { Steer(DeviceUnits::FromPixels(g.DeltaX())); });
//   GestureManager::Instance()->Add(pan);
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/input/pointer.h"

namespace engine {

class PanGesture {
 public:
  enum class State { Possible, Began, Executing, Ended };

  // Movement before the drag begins, in device-independent units; 0 begins at the first move.
  float thresholdUnits = 0.f;

  Event<PanGesture&> StateUpdated;

  State CurrentState() const { return state_; }
  // Movement since the previous state update, in pixels (x to the right, y upward).
  float DeltaX() const { return delta_.x; }
  float DeltaY() const { return delta_.y; }
  // Where the finger is now, in pixels.
  glm::vec2 FocusPosition() const { return position_; }
  bool IsTracking() const { return pointer_.has_value(); }

  // Fed by the gesture manager with every pointer event of the frame.
  void HandlePointer(const PointerEvent& event);
  // Forgets the finger without an update.
  void Reset();

 private:
  void Update(State state, glm::vec2 position);

  State state_ = State::Possible;
  std::optional<int> pointer_;
  glm::vec2 start_{0.f}, position_{0.f}, delta_{0.f};
};

}  // namespace engine
