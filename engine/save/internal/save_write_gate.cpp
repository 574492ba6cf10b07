/*
 * Counts writes and makes a chosen one fail, stop the store or kill the process. The functions
 * share one static state, which Arm and Disarm replace as a whole. A writer calls Pass before each
 * write and reads Reason when it returns false.
 */
#include "engine/save/internal/save_write_gate.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

namespace engine {

namespace {

struct GateState {
  std::int64_t count = 0;
  std::int64_t armedAt = 0;  // 0: unarmed
  SaveWriteGate::Mode mode = SaveWriteGate::Mode::Fail;
  bool stopped = false;
  std::string reason;
};

// The environment variable is read once, on the first call: "40" arms the gate, while "40x" and
// "0" leave it unarmed.
GateState& State() {
  static GateState state = [] {
    GateState initial;
    // A whole number of at least 1, or the variable is ignored.
    if (const char* text = std::getenv("VORRIN_SAVE_KILL_AT_WRITE")) {
      char* end = nullptr;
      const long long nth = std::strtoll(text, &end, 10);
      if (end != text && *end == '\0' && nth >= 1) {
        initial.armedAt = nth;
        initial.mode = SaveWriteGate::Mode::Kill;
      }
    }
    return initial;
  }();
  return state;
}

}  // namespace

void SaveWriteGate::Arm(std::int64_t nth, Mode mode) {
  GateState& s = State();
  // A fresh state restarts the count and also drops an earlier stop, its reason and any arming
  // from the environment.
  s = GateState{};
  s.armedAt = nth < 1 ? 1 : nth;
  s.mode = mode;
}

void SaveWriteGate::Disarm() {
  State() = GateState{};
}

std::int64_t SaveWriteGate::Count() {
  return State().count;
}

bool SaveWriteGate::Stopped() {
  return State().stopped;
}

bool SaveWriteGate::Pass() {
  GateState& s = State();
  // Refused writes are counted too, also those after a stop.
  ++s.count;
  if (s.stopped) return false;
  // The test is for equality, so armed at 3 in Fail mode, writes 1 and 2 pass, 3 fails and 4
  // passes again.
  if (s.armedAt == 0 || s.count != s.armedAt) return true;
  switch (s.mode) {
    case Mode::Fail:
      s.reason = fmt::format("disk I/O error (write {} was made to fail)", s.count);
      return false;
    case Mode::Stop:
      s.stopped = true;
      s.reason = fmt::format("the store was stopped at write {}", s.count);
      return false;
    case Mode::Kill:
      ::kill(::getpid(), SIGKILL);
      ::_exit(137);  // not reached
  }
  return true;
}

const std::string& SaveWriteGate::Reason() {
  return State().reason;
}

}  // namespace engine
