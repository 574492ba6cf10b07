#pragma once
// The page's touches, mouse and keys into the engine's input queue, through emscripten's html5
// callbacks, numbered as SdlInput numbers them: the mouse's buttons are pointers -1 (left), -2
// (right) and -3 (middle); every finger gets a small id 0, 1, ... in the order it lands, freed when
// lifted. Positions are the canvas's pixels with the origin at the bottom left. Touches are taken
// from the page (no scrolling, no zoom, no mouse events made up from them).
#include <map>
#include <set>
#include <string>

#include <glm/glm.hpp>

namespace engine {

class WebInput {
 public:
  WebInput();  // registers the callbacks on the canvas and the page
  ~WebInput();
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

  // Lifts every pointer and key (the page was hidden: no release will come).
  void ReleaseAll();

  // The engine's name of a key from the browser's KeyboardEvent.key: "space", "left", "a", "`".
  static std::string KeyName(const char* key);

  // For the callbacks: a finger or mouse button went down, moved or up at CSS pixels (x, y) of the
  // canvas.
  void Finger(long identifier, int phase, double x, double y);
  void Mouse(int button, int phase, double x, double y);
  void Key(const char* key, bool down, bool repeat);

 private:
  glm::vec2 Pixels(double x, double y) const;
  std::map<int, glm::vec2> mouseDown_;       // held mouse buttons by pointer id, at their position
  std::map<long, int> fingers_;              // the browser's touch identifier -> our finger id
  std::map<int, glm::vec2> fingerPosition_;  // our finger id -> last position
  std::set<std::string> heldKeys_;
};

}  // namespace engine
