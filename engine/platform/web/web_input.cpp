/*
 * Browser events arrive in the static callbacks, which reduce them to a phase and CSS coordinates
 * and pass them to Finger, Mouse or Key. Those check the event against what is already held,
 * update that record and inject the result into Input. The held maps and set are therefore the
 * filter against repeated presses and unmatched releases, and also the list ReleaseAll works from.
 * Positions go through Pixels before they are stored or sent.
 */
#include "engine/platform/web/web_input.h"

#include <emscripten/html5.h>

#include <cctype>
#include <cstring>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/pointer.h"
#include "engine/render/gl_window.h"

namespace engine {

namespace {
constexpr const char* kCanvas = "#canvas";
enum Phase { kDown, kMove, kUp };

// Contact is true for presses and drags and false for a release. The time is taken here, on the
// engine's clock, not from the browser's event.
void Send(PointerPhase phase, int id, glm::vec2 position) {
  PointerEvent e;
  e.phase = phase;
  e.pointer.contact = phase != PointerPhase::Released;
  e.pointer.inputId = id;
  e.pointer.position = position;
  e.time = Time::realtimeSinceStartup();
  Input::InjectPointer(e);
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
  auto* input = static_cast<WebInput*>(self);
  // Touch end and touch cancel both end as kUp, so a cancelled finger is released like a lifted
  // one.
  int phase = type == EMSCRIPTEN_EVENT_TOUCHSTART ? kDown : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? kMove : kUp;
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& t = event->touches[i];
    // The event also lists fingers that are down but did not change.
    if (!t.isChanged) continue;
    input->Finger(t.identifier, phase, static_cast<double>(t.targetX), static_cast<double>(t.targetY));
  }
  return EM_TRUE;  // the page neither scrolls nor zooms, and no mouse events follow
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
  auto* input = static_cast<WebInput*>(self);
  int phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? kDown : type == EMSCRIPTEN_EVENT_MOUSEMOVE ? kMove : kUp;
  input->Mouse(event->button, phase, static_cast<double>(event->targetX),
               static_cast<double>(event->targetY));
  // Presses and releases are consumed; moves, which are heard on the whole document, are left to
  // the page.
  return type != EMSCRIPTEN_EVENT_MOUSEMOVE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
  if (event->ctrlKey || event->metaKey || event->altKey) return EM_FALSE;  // the browser's own keys
  static_cast<WebInput*>(self)->Key(event->key, type == EMSCRIPTEN_EVENT_KEYDOWN, event->repeat != 0);
  return EM_TRUE;
}
}  // namespace

// The callbacks keep `this` as their user data, so the object must stay at one address until the
// destructor unregisters them.
WebInput::WebInput() {
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
  // Moves and releases outside the canvas still belong to a press that began on it.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
}

// A null callback removes the handler. Targets here must match those of the constructor, or a
// handler would keep a pointer to a destroyed object.
WebInput::~WebInput() {
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

// Scales CSS pixels to the canvas's backing store and flips y. With a 400x800 CSS canvas backed by
// 800x1600 pixels, (100, 200) becomes (200, 1600 - 400) = (200, 1200). A CSS size of zero gives a
// scale of 1 instead of a division by zero.
glm::vec2 WebInput::Pixels(double x, double y) const {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  int width = 0, height = 0;
  emscripten_get_canvas_element_size(kCanvas, &width, &height);
  double sx = cssWidth > 0 ? width / cssWidth : 1.0, sy = cssHeight > 0 ? height / cssHeight : 1.0;
  return {static_cast<float>(x * sx), static_cast<float>(height - y * sy)};
}

void WebInput::Finger(long identifier, int phase, double x, double y) {
  glm::vec2 at = Pixels(x, y);
  if (phase == kDown) {
    // A second start for a finger already down would otherwise take another id and leave the first
    // one held.
    if (fingers_.count(identifier) != 0) return;
    // With fingers 0 and 1 down, lifting 0 frees it, so the next finger to land gets 0 while 1
    // keeps its id.
    int id = 0;
    while (fingerPosition_.count(id) != 0) ++id;  // the smallest free id
    fingers_[identifier] = id;
    fingerPosition_[id] = at;
    Send(PointerPhase::Pressed, id, at);
    return;
  }
  auto it = fingers_.find(identifier);
  // Moves and lifts of a finger not on record are dropped, such as those that come after
  // ReleaseAll.
  if (it == fingers_.end()) return;
  int id = it->second;
  if (phase == kMove) {
    // A touch reported at the same canvas position sends no drag.
    if (fingerPosition_[id] == at) return;
    fingerPosition_[id] = at;
    Send(PointerPhase::Dragged, id, at);
    return;
  }
  // Both maps must lose the finger together: an entry left in fingerPosition_ would keep its id
  // taken.
  fingers_.erase(it);
  fingerPosition_.erase(id);
  Send(PointerPhase::Released, id, at);
}

void WebInput::Mouse(int button, int phase, double x, double y) {
  glm::vec2 at = Pixels(x, y);
  if (phase == kMove) {
    // A move drags every held button, each under its own pointer id; with none held, nothing is
    // sent.
    for (auto& [id, last] : mouseDown_) {
      if (last == at) continue;
      last = at;
      Send(PointerPhase::Dragged, id, at);
    }
    return;
  }
  // MouseEvent.button: 0 left, 1 middle, 2 right.
  int id = button == 0   ? PointerIds::kLeftMouse
           : button == 1 ? PointerIds::kMiddleMouse
           : button == 2 ? PointerIds::kRightMouse
                         : 0;
  // Zero can mark an unhandled button because the mouse's pointer ids are negative.
  if (id == 0) return;
  bool down = phase == kDown;
  if (down == (mouseDown_.count(id) != 0)) return;  // no double press or stray release
  if (down)
    mouseDown_[id] = at;
  else
    mouseDown_.erase(id);
  Send(down ? PointerPhase::Pressed : PointerPhase::Released, id, at);
}

std::string WebInput::KeyName(const char* key) {
  // The transparent comparator lets find take the C string without building a std::string.
  static const std::map<std::string, std::string, std::less<>> kNamed = {
      {" ", "space"},        {"ArrowLeft", "left"},   {"ArrowRight", "right"},  {"ArrowUp", "up"},
      {"ArrowDown", "down"}, {"Enter", "return"},     {"Escape", "escape"},     {"Backspace", "backspace"},
      {"Tab", "tab"},        {"Shift", "left shift"}, {"Control", "left ctrl"}, {"Alt", "left alt"},
      {"Delete", "delete"},  {"Home", "home"},        {"End", "end"},
  };
  if (auto it = kNamed.find(key); it != kNamed.end()) return it->second;
  std::string name = key;
  // Lower case makes "A" and "a" one key, so a letter pressed with Shift and released without it
  // still matches. The unsigned char cast is needed because tolower is undefined for negative
  // values other than EOF.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

void WebInput::Key(const char* key, bool down, bool repeat) {
  if (repeat) return;
  std::string name = KeyName(key);
  // Drops a press of a held key and a release of one not held, such as a late key-up after
  // ReleaseAll.
  if (down == (heldKeys_.count(name) != 0)) return;
  if (down)
    heldKeys_.insert(name);
  else
    heldKeys_.erase(name);
  Input::InjectKey(name, down);
}

// Pointers are released at their last known position. Clearing the records afterwards means a real
// release that still arrives finds nothing held and is not sent twice.
void WebInput::ReleaseAll() {
  for (const auto& [id, at] : mouseDown_) Send(PointerPhase::Released, id, at);
  mouseDown_.clear();
  for (const auto& [id, at] : fingerPosition_) Send(PointerPhase::Released, id, at);
  fingerPosition_.clear();
  // Cleared along with fingerPosition_, so new touches number from 0 again.
  fingers_.clear();
  for (const auto& key : heldKeys_) Input::InjectKey(key, false);
  heldKeys_.clear();
}

}  // namespace engine
