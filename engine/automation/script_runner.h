#pragma once
// Plays a script against the running game. The host calls BeforeFrame before each frame; the
// pointer and key events it injects go through the engine's normal input queue, so the game sees
// them exactly as it sees a finger or a keyboard. Each command is written to the trace as it runs.
// A command that cannot run (an object that does not exist, a wait that times out) stops the run:
// one error line naming the file and line, a quit request, and Failed() turns true.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/automation/script.h"

namespace engine {

class ScriptRunner {
 public:
  explicit ScriptRunner(Script script);

  // Takes a screenshot into `file`; returns false with `error` set when it cannot. Unset, the
  // screen is written as a PNG when a renderer draws, and without one the command writes an
  // error line naming its line; either way the script goes on.
  std::function<bool(const std::string& file, std::string& error)> screenshot;
  // How long wait-until-object waits before it fails, in seconds of the host clock.
  double objectTimeoutSeconds = 30.0;
  // Whether reaching the end without quit ends the run (headless runs: nobody else will).
  bool quitAtEnd = true;

  void BeforeFrame();

  bool Finished() const { return next_ >= script_.commands.size() && phase_ == Phase::Idle; }
  bool Failed() const { return failed_; }

  // The finger the script drives (a touch id, like a phone's first finger); `mouse` presses the
  // left mouse button instead.
  static constexpr int kPointerId = 0;

 private:
  enum class Phase { Idle, Waiting, WaitingForObject, Clicking, Dragging, KeyHeld };
  int pressedId_ = kPointerId;  // the pointer a click or mouse command holds down

  // Runs the next command; returns false when it has to wait for later frames.
  bool Begin(const ScriptCommand& command);
  // Goes on with the running command; returns true when it is done.
  bool Continue();
  void Fail(const ScriptCommand& command, const std::string& why);
  void Pointer(int phase, glm::vec2 at, int pointerId = kPointerId);

  Script script_;
  std::size_t next_ = 0;
  Phase phase_ = Phase::Idle;
  const ScriptCommand* running_ = nullptr;
  double startedAt_ = 0;  // host seconds when the running command began
  glm::vec2 from_{0.f};
  bool failed_ = false;
  bool ended_ = false;
};

}  // namespace engine
