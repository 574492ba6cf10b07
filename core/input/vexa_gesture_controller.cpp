/*
 * Keeps one ActiveGesture per input id from press to release and raises the gesture events from
 * it. A press adds the entry, a drag feeds it a sample and may raise PotentiallySwiped, and a
 * release takes it out, feeds the last sample and tests the result as a swipe and as a tap. Drags
 * and releases of an id without an entry are ignored, so a press has to come first.
 */
#include "core/input/vexa_gesture_controller.h"

#include <fmt/format.h>

#include "core/input/helpers.h"
#include "core/input/vexa_pointer_input_manager.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"

void VexaGestureController::OnStart() {
  VexaSingleton::OnStart();
  // Without an input manager nothing is subscribed, and gestures come only from direct calls to
  // the public handlers.
  if (!inputManager) return;
  _pressed = inputManager->Pressed.Subscribe([this](const VexaPointer& p, double t) { OnPressed(p, t); });
  _dragged = inputManager->Dragged.Subscribe([this](const VexaPointer& p, double t) { OnDragged(p, t); });
  _released = inputManager->Released.Subscribe([this](const VexaPointer& p, double t) { OnReleased(p, t); });
}

void VexaGestureController::OnDestroy() {
  if (inputManager) {
    inputManager->Pressed.Unsubscribe(_pressed);
    inputManager->Dragged.Unsubscribe(_dragged);
    inputManager->Released.Unsubscribe(_released);
  }
  VexaSingleton::OnDestroy();
}

void VexaGestureController::OnPressed(const VexaPointer& pointer, double time) {
  // A second press of an id already in contact keeps the first gesture and raises nothing.
  auto [it, added] = activeGestures.try_emplace(pointer.InputId, pointer.InputId, pointer.Position, time);
  if (!added) return;
  WriteDebugText(it->second);
  // The count is tested first so that no SwipeInput is built when nobody listens.
  if (Pressed.Count() > 0) Pressed.Raise(SwipeInput::From(it->second));
}

void VexaGestureController::OnDragged(const VexaPointer& pointer, double time) {
  auto it = activeGestures.find(pointer.InputId);
  if (it == activeGestures.end()) return;
  ActiveGesture& gesture = it->second;
  gesture.SubmitPoint(pointer.Position, time);
  if (IsValidSwipe(gesture) && PotentiallySwiped.Count() > 0)
    PotentiallySwiped.Raise(SwipeInput::From(gesture));
  WriteDebugText(gesture);
}

void VexaGestureController::OnReleased(const VexaPointer& pointer, double time) {
  auto it = activeGestures.find(pointer.InputId);
  if (it == activeGestures.end()) return;
  // Copied and erased before any event goes out, so a handler that reads ActiveGestures() no
  // longer finds this id, and a new press of the same id can start a fresh gesture.
  ActiveGesture gesture = it->second;
  activeGestures.erase(it);
  gesture.SubmitPoint(pointer.Position, time);
  if (IsValidSwipe(gesture) && Swiped.Count() > 0) Swiped.Raise(SwipeInput::From(gesture));
  if (IsValidTap(gesture) && Tapped.Count() > 0) Tapped.Raise(TapInput::From(gesture));
  WriteDebugText(gesture);
}

bool VexaGestureController::IsValidSwipe(const ActiveGesture& g) const {
  // The limits are inclusive. With the defaults, 40 pixels in 0.3 s at sameness 0.8 pass, while
  // the same travel in 0.6 s fails on duration.
  return g.TravelDistance >= minSwipeDistance && g.EndTime - g.StartTime <= maxSwipeDuration &&
         g.SwipeDirectionSameness >= swipeDirectionSamenessThreshold;
}

bool VexaGestureController::IsValidTap(const ActiveGesture& g) const {
  // Independent of the swipe test. The default limits of 5 and 10 pixels keep the two apart; with
  // maxTapDrift at or above minSwipeDistance one release could raise Swiped and then Tapped.
  return g.TravelDistance <= maxTapDrift && g.EndTime - g.StartTime <= maxTapDuration;
}

std::string VexaGestureController::DebugInfo(const ActiveGesture& g) const {
  std::string text;
  text += fmt::format("ID: {}\n", g.InputId);
  text += fmt::format("Start Position: {}\n", Helpers::ToText(g.StartPosition));
  text += fmt::format("Position: {}\n", Helpers::ToText(g.EndPosition));
  text += fmt::format("Duration: {}\n", g.EndTime - g.StartTime);
  text += fmt::format("Sameness: {}\n", g.SwipeDirectionSameness);
  text += fmt::format("Travel distance: {}\n", g.TravelDistance);
  text += fmt::format("Samples: {}\n", g.Samples);
  text += fmt::format("Realtime since startup: {}\n", engine::Time::realtimeSinceStartup());
  text += fmt::format("Starting Timestamp: {}\n", g.StartTime);
  text += fmt::format("Ending Timestamp: {}\n", g.EndTime);
  return text;
}

void VexaGestureController::WriteDebugText(const ActiveGesture& gesture) {
  if (label) label->text = DebugInfo(gesture);
}
