#pragma once
// Every row the save store writes passes this gate first, so a test can make the Nth write fail,
// stop the store for good at it (what a kill leaves: everything before it is on disk, nothing
// after), or, through the environment, kill the process there:
//
//   SaveWriteGate::Arm(3, SaveWriteGate::Mode::Stop);   // writes 1 and 2 go through, then none
//   VORRIN_SAVE_KILL_AT_WRITE=40 vorrin-dash ...        // SIGKILL just before the 40th write
//
// Writes are counted from the moment the gate is armed (for the variable, from the start of the
// process). Unarmed, the gate costs one comparison. Main thread only, like the store.
#include <cstdint>
#include <string>

namespace engine {

class SaveWriteGate {
 public:
  enum class Mode {
    Fail,  // the Nth write fails with an I/O error; later writes go through
    Stop,  // the Nth write and every later one are refused, as if the process had died there
    Kill,  // the process is killed with SIGKILL just before the Nth write
  };

  // Arms the gate for the `nth` write from now (1 = the next one).
  static void Arm(std::int64_t nth, Mode mode);
  static void Disarm();
  // Writes counted since the gate was armed (or since the start, when it never was).
  static std::int64_t Count();
  // True while a Stop has been reached.
  static bool Stopped();

  // Counts one write; false when it must not happen (Reason() says why).
  static bool Pass();
  static const std::string& Reason();
};

}  // namespace engine
