#pragma once
// Turns pointer contacts into press, swipe and tap events: one gesture per pointer from contact to
// release, measured for travel, duration and straightness. Subscribe to the events; set `label`
// to watch the current gesture's values while tuning.
//
//   VexaGestureController::Instance()->Swiped.Subscribe([](const SwipeInput& s) { ... });
#include <map>
#include <string>

#include "core/input/active_gesture.h"
#include "core/input/swipe_input.h"
#include "core/input/vexa_pointer.h"
#include "core/singletons/vexa_singleton.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

class VexaPointerInputManager;
namespace engine {
class Text;
}

class VexaGestureController : public VexaSingleton<VexaGestureController> {
 public:
  float maxTapDuration = 0.2f;                        // seconds: longest tap
  float maxTapDrift = 5.f;                            // pixels: largest travel of a tap
  float maxSwipeDuration = 0.5f;                      // seconds: longest swipe
  float minSwipeDistance = 10.f;                      // pixels: shortest swipe
  float swipeDirectionSamenessThreshold = 0.6f;       // least straightness of a swipe (1 is straight)
  engine::Ref<engine::Text> label;                    // receives the debug text; none: no text
  engine::Ref<VexaPointerInputManager> inputManager;  // subscribed to when the controller starts

  engine::Event<const SwipeInput&> Pressed;
  engine::Event<const SwipeInput&> PotentiallySwiped;  // at every drag sample that passes the swipe test
  engine::Event<const SwipeInput&> Swiped;             // at a release that passes it
  engine::Event<const TapInput&> Tapped;

  void OnPressed(const VexaPointer& pointer, double time);
  void OnDragged(const VexaPointer& pointer, double time);
  void OnReleased(const VexaPointer& pointer, double time);

  bool IsValidSwipe(const ActiveGesture& gesture) const;
  bool IsValidTap(const ActiveGesture& gesture) const;
  // Ten lines: id, start, position, duration, sameness, travel, samples, real time, both stamps.
  std::string DebugInfo(const ActiveGesture& gesture) const;

  const std::map<int, ActiveGesture>& ActiveGestures() const { return activeGestures; }

 protected:
  // Calls the base version.
  void OnStart() override;
  // Calls the base version.
  void OnDestroy() override;

 private:
  void WriteDebugText(const ActiveGesture& gesture);

  std::map<int, ActiveGesture> activeGestures;  // by input id, while in contact
  engine::SubscriptionId _pressed = 0, _dragged = 0, _released = 0;
};
