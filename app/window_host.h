#pragma once
// The engine's eyes, ears and fingers for one run: the window (or the offscreen surface of
// --headless --render) with the OpenGL renderer, SDL input, sound, haptics and the gesture
// manager, and the --screenshot requests. A plain headless run gets the null renderer and
// silent audio, with no SDL video at all.
#include <memory>
#include <vector>

#include "app/command_line.h"

namespace engine {
class Engine;
class GlWindow;
}  // namespace engine

namespace app {

class WindowHost {
 public:
  explicit WindowHost(const CommandLine& options);
  ~WindowHost();  // shuts the engine down while the window still exists
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // Adds the systems to `engine` (before it boots). False, with an error line, when the window
  // or its OpenGL context cannot be made.
  bool Install(engine::Engine& engine);
  // After the last frame: an error line for every screenshot whose time never came. False when
  // any screenshot was not written.
  bool Finish();

  struct Shots;  // the screenshots still to take, shared with the frame's end

 private:
  const CommandLine& options_;
  engine::Engine* engine_ = nullptr;
  std::unique_ptr<engine::GlWindow> window_;
  std::shared_ptr<Shots> shots_;
};

}  // namespace app
