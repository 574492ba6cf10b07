/*
 * Translates SDL events into pointer and key events for Input, and remembers what is held so that
 * pointer presses and releases pair up. Handle converts the position to drawable pixels, checks it
 * against the held buttons or fingers, updates those maps and injects the event. ReleaseAll works
 * from the same maps, lifting whatever Handle has recorded as held.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include <cctype>
#include <cstring>
#include <string>

#include "engine/input/input.h"

namespace engine {

namespace {
// Returns 0 for buttons the engine has no id for. As 0 is also the first finger's id, the caller
// must drop it before sending.
int ButtonId(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return PointerIds::kLeftMouse;
    case SDL_BUTTON_RIGHT:
      return PointerIds::kRightMouse;
    case SDL_BUTTON_MIDDLE:
      return PointerIds::kMiddleMouse;
    default:
      return 0;
  }
}

void Send(PointerPhase phase, int id, glm::vec2 position, double time) {
  PointerEvent e;
  e.phase = phase;
  e.pointer.contact = phase != PointerPhase::Released;
  e.pointer.inputId = id;
  e.pointer.position = position;
  e.time = time;
  Input::InjectPointer(e);
}
}  // namespace

// Cuts the name to size - 1 characters to leave room for the terminator, so size must be at least
// 1. The result points into the caller's buffer.
const char* KeyName(int sdlKeycode, char* buffer, int size) {
  const char* name = SDL_GetKeyName(static_cast<SDL_Keycode>(sdlKeycode));
  int i = 0;
  for (; name[i] != '\0' && i < size - 1; ++i)
    buffer[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
  buffer[i] = '\0';
  return buffer;
}

// Ids are reused: with fingers 0 and 1 down, lifting 0 gives the next touch 0 again. An unknown
// finger yields -100 unless create is set; the caller tests for a negative id.
int SdlInput::FingerId(long long sdlFinger, bool create) {
  auto it = fingers_.find(sdlFinger);
  if (it != fingers_.end()) return it->second;
  if (!create) return -100;
  int id = 0;
  while (fingerPosition_.count(id) != 0) ++id;  // the smallest free id
  fingers_[sdlFinger] = id;
  fingerPosition_[id] = glm::vec2(0.f);
  return id;
}

void SdlInput::Handle(const SDL_Event& event, glm::ivec2 windowSize, glm::ivec2 drawableSize, double time) {
  // The lower bound of 1 avoids dividing by a zero-sized window. With a 400x800 window and
  // 800x1600 pixels the scale is 2, so mouse (100, 50) becomes (200, 1500).
  glm::vec2 scale = glm::vec2(drawableSize) / glm::vec2(glm::max(windowSize, glm::ivec2(1)));
  auto mousePixels = [&](int x, int y) {
    return glm::vec2(static_cast<float>(x) * scale.x,
                     static_cast<float>(drawableSize.y) - static_cast<float>(y) * scale.y);
  };
  // SDL gives touches as fractions of the window, so no scale is needed: (0.25, 0.25) on 800x1600
  // becomes (200, 1200).
  auto touchPixels = [&](float x, float y) {
    return glm::vec2(x * static_cast<float>(drawableSize.x), (1.f - y) * static_cast<float>(drawableSize.y));
  };
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return;
      int id = ButtonId(event.button.button);
      if (id == 0) return;
      glm::vec2 at = mousePixels(event.button.x, event.button.y);
      bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (down == (mouseDown_.count(id) != 0)) return;  // no double press or stray release
      if (down)
        mouseDown_[id] = at;
      else
        mouseDown_.erase(id);
      Send(down ? PointerPhase::Pressed : PointerPhase::Released, id, at, time);
      return;
    }
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      glm::vec2 at = mousePixels(event.motion.x, event.motion.y);
      // One motion drags every held button; with none held it sends nothing.
      for (auto& [id, last] : mouseDown_) {
        if (last == at) continue;
        last = at;
        Send(PointerPhase::Dragged, id, at, time);
      }
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
#ifdef SDL_MOUSE_TOUCHID
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
#endif
      long long finger = static_cast<long long>(event.tfinger.fingerId);
      glm::vec2 at = touchPixels(event.tfinger.x, event.tfinger.y);
      if (event.type == SDL_FINGERDOWN) {
        int id = FingerId(finger, true);
        fingerPosition_[id] = at;
        Send(PointerPhase::Pressed, id, at, time);
      } else {
        int id = FingerId(finger, false);
        if (id < 0) return;
        if (event.type == SDL_FINGERMOTION) {
          if (fingerPosition_[id] == at) return;
          fingerPosition_[id] = at;
          Send(PointerPhase::Dragged, id, at, time);
        } else {
          fingers_.erase(finger);
          fingerPosition_.erase(id);
          Send(PointerPhase::Released, id, at, time);
        }
      }
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.repeat != 0) return;
      char name[64];
      KeyName(event.key.keysym.sym, name, sizeof name);
      if (event.type == SDL_KEYDOWN)
        heldKeys_.insert(name);
      else
        heldKeys_.erase(name);
      Input::InjectKey(name, event.type == SDL_KEYDOWN);
      return;
    }
    default:
      return;
  }
}

// Pointers are lifted where they were last seen. With the maps empty, a late pointer release or
// move from SDL finds no entry and is ignored.
void SdlInput::ReleaseAll(double time) {
  for (const auto& [id, at] : mouseDown_) Send(PointerPhase::Released, id, at, time);
  mouseDown_.clear();
  for (const auto& [id, at] : fingerPosition_) Send(PointerPhase::Released, id, at, time);
  fingerPosition_.clear();
  fingers_.clear();
  for (const auto& key : heldKeys_) Input::InjectKey(key, false);
  heldKeys_.clear();
}

}  // namespace engine
