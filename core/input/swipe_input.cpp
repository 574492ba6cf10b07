/*
 * Turns a gesture's running state into self-contained swipe and tap values, adding a UI hit test
 * made at conversion time.
 */
#include "core/input/swipe_input.h"

#include "core/input/active_gesture.h"
#include "core/input/helpers.h"
#include "engine/ui/ui_system.h"

SwipeInput SwipeInput::From(const ActiveGesture& g) {
  SwipeInput s;
  s.InputId = g.InputId;
  s.StartPosition = g.StartPosition;
  s.PreviousPosition = g.PreviousPosition;
  s.EndPosition = g.EndPosition;
  // Net displacement, so a path that returns to its start also gives (0, 0).
  s.SwipeDirection = Helpers::Normalized(g.EndPosition - g.StartPosition);
  s.SwipeDirectionRightTop = {glm::dot(s.SwipeDirection, glm::vec2(1.f, 0.f)),
                              glm::dot(s.SwipeDirection, glm::vec2(0.f, 1.f))};
  s.SwipeDuration = g.EndTime - g.StartTime;
  // Uses path length, not displacement: 300 pixels travelled in 0.5 s gives 600. The guard avoids
  // dividing by zero when start and end times match.
  s.SwipeVelocity = s.SwipeDuration > 0 ? static_cast<float>(g.TravelDistance / s.SwipeDuration) : 0.f;
  s.TravelDistance = g.TravelDistance;
  s.SwipeSameness = g.SwipeDirectionSameness;
  s.IsPointerOverGameObject = engine::IsPointerOverUI(g.InputId);
  return s;
}

TapInput TapInput::From(const ActiveGesture& g) {
  TapInput t;
  t.PressPosition = g.StartPosition;
  t.ReleasePosition = g.EndPosition;
  t.TapDuration = g.EndTime - g.StartTime;
  t.TapDrift = g.TravelDistance;
  t.TimeStamp = g.EndTime;
  t.IsPointerOverGameObject = engine::IsPointerOverUI(g.InputId);
  return t;
}
