#pragma once
// Turns the window's SDL events into the engine's pointer and key events. The mouse's buttons
// are pointers -1 (left), -2 (right) and -3 (middle); touches get small finger ids 0, 1, ... in
// the order they land, freed when lifted, as phones number them. Positions become drawable
// pixels with the origin at the bottom left. Events SDL makes up from the other device (mouse
// from touch, touch from mouse) are skipped, so one finger is never two pointers.
#include <map>
#include <set>
#include <string>

#include <glm/glm.hpp>

union SDL_Event;

namespace engine {

class SdlInput {
 public:
  // `windowSize` in screen coordinates, `drawableSize` in pixels; `time` in seconds since start.
  void Handle(const SDL_Event& event, glm::ivec2 windowSize, glm::ivec2 drawableSize, double time);
  // Lifts every pointer and key (the window lost focus: no release will come).
  void ReleaseAll(double time);

 private:
  int FingerId(long long sdlFinger, bool create);
  std::map<int, glm::vec2> mouseDown_;       // held mouse buttons by pointer id, at their position
  std::map<long long, int> fingers_;         // SDL finger -> our finger id
  std::map<int, glm::vec2> fingerPosition_;  // our finger id -> last position
  std::set<std::string> heldKeys_;
};

// The engine's name of an SDL key: SDL's name in lower case ("space", "a", "left", "`").
const char* KeyName(int sdlKeycode, char* buffer, int size);

}  // namespace engine
