#pragma once
// The engine's input front: what the host (the SDL window) or an automation script feeds in is
// queued and delivered in the frame's input phase, so every frame sees a consistent set of events.
//
//   Input::InjectPointer({PointerPhase::Pressed, {true, PointerIds::kLeftMouse, {360, 640}}, t});
//   for (const auto& e : Input::PointerEventsThisFrame()) ...
//   Input::PointerEvents().Subscribe([](const PointerEvent& e) { ... });  // raised in the input phase
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/input/pointer.h"

namespace engine {

class Input {
 public:
  // Queues an event; delivered at the next input phase (in the order queued).
  static void InjectPointer(const PointerEvent& event);
  // Keys by name ("space", "escape", "a", "left", ...), lower case.
  static void InjectKey(std::string_view key, bool down);

  // Delivers the queued events: called by the engine's input system in the input phase.
  static void DeliverQueued();

  static const std::vector<PointerEvent>& PointerEventsThisFrame();
  static Event<const PointerEvent&>& PointerEvents();
  // Pointers in contact now, by id.
  static std::vector<PointerRecord> ActivePointers();

  static bool GetKey(std::string_view key);      // held
  static bool GetKeyDown(std::string_view key);  // pressed this frame
  static bool GetKeyUp(std::string_view key);    // released this frame

  // The screen (window drawable or headless surface) in pixels; 720 x 1280 by default.
  static glm::ivec2 ScreenSize();
  static void SetScreenSize(glm::ivec2 pixels);
  // Dots per inch of the display; 160 means one device-independent unit per pixel.
  static float Dpi();
  static void SetDpi(float dpi);

  // Forgets every queued and held input and every subscriber (each engine starts clean).
  static void Reset();
};

}  // namespace engine
