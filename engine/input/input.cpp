/*
 * Keeps the input state in one static object and moves it forward with each DeliverQueued call.
 * The Inject calls only append to queues; delivery turns these into held keys, the frame's presses
 * and releases, the active pointers and the raised pointer events. Between two deliveries the key
 * and pointer getters therefore give steady answers, unless Reset clears them.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/input/input_recorder.h"

namespace engine {

namespace {
struct KeyEvent {
  std::string key;
  bool down;
};
struct InputState {
  std::vector<PointerEvent> queuedPointers;
  std::vector<KeyEvent> queuedKeys;
  std::vector<PointerEvent> pointersThisFrame;
  std::map<int, PointerRecord> active;
  std::set<std::string, std::less<>> held, downThisFrame, upThisFrame;
  Event<const PointerEvent&> pointerEvents;
  glm::ivec2 screen{720, 1280};
  float dpi = 160.f;
};
InputState& S() {
  static InputState state;
  return state;
}
}  // namespace

void Input::InjectPointer(const PointerEvent& event) {
  S().queuedPointers.push_back(event);
}

void Input::InjectKey(std::string_view key, bool down) {
  S().queuedKeys.push_back({std::string(key), down});
}

void Input::DeliverQueued() {
  InputState& s = S();
  s.downThisFrame.clear();
  s.upThisFrame.clear();
  for (const auto& k : s.queuedKeys) {
    InputRecorder::Key(k.key, k.down);  // as queued: a replay queues the same and gets the same
    if (k.down) {
      // A repeated down of a held key is no new press, and an up of a key that isn't held is
      // ignored. A key that goes down and up within one frame sets both GetKeyDown and GetKeyUp
      // and leaves GetKey false.
      if (s.held.insert(k.key).second) s.downThisFrame.insert(k.key);
    } else if (s.held.erase(k.key) > 0) {
      s.upThisFrame.insert(k.key);
    }
  }
  s.queuedKeys.clear();
  s.pointersThisFrame.clear();
  if (s.queuedPointers.empty()) return;
  // Empties the queue before handlers run, so an event that a handler injects waits for the next
  // delivery.
  s.pointersThisFrame.swap(s.queuedPointers);
  // All of the frame's events are recorded before any handler runs, so a handler that crashes
  // leaves a recording that holds the event it crashed on.
  for (const auto& e : s.pointersThisFrame) InputRecorder::Pointer(e);
  for (const auto& e : s.pointersThisFrame) {
    // Updated before the event is raised, so a handler sees ActivePointers with its own event
    // applied and later ones not yet.
    if (e.phase == PointerPhase::Released)
      s.active.erase(e.pointer.inputId);
    else
      s.active[e.pointer.inputId] = e.pointer;
    s.pointerEvents.Raise(e);
  }
}

const std::vector<PointerEvent>& Input::PointerEventsThisFrame() {
  return S().pointersThisFrame;
}
Event<const PointerEvent&>& Input::PointerEvents() {
  return S().pointerEvents;
}

std::vector<PointerRecord> Input::ActivePointers() {
  std::vector<PointerRecord> out;
  for (const auto& [id, p] : S().active) out.push_back(p);
  return out;
}

bool Input::GetKey(std::string_view key) {
  return S().held.contains(key);
}
bool Input::GetKeyDown(std::string_view key) {
  return S().downThisFrame.contains(key);
}
bool Input::GetKeyUp(std::string_view key) {
  return S().upThisFrame.contains(key);
}

glm::ivec2 Input::ScreenSize() {
  return S().screen;
}
void Input::SetScreenSize(glm::ivec2 pixels) {
  S().screen = pixels;
}
float Input::Dpi() {
  return S().dpi;
}
// The fallback for 0 or less also keeps DeviceUnits::FromPixels from dividing by zero.
void Input::SetDpi(float dpi) {
  S().dpi = dpi > 0 ? dpi : 160.f;
}

// Drops the subscribers too, so a GestureManager, which subscribes in its constructor, must be
// made after this call.
void Input::Reset() {
  InputState& s = S();
  s.queuedPointers.clear();
  s.queuedKeys.clear();
  s.pointersThisFrame.clear();
  s.active.clear();
  s.held.clear();
  s.downThisFrame.clear();
  s.upThisFrame.clear();
  s.pointerEvents.Clear();
  s.screen = {720, 1280};
  s.dpi = 160.f;
}

}  // namespace engine
