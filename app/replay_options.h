#pragma once
// The options an input recording keeps (--record) and how --replay takes them back: a replay runs
// headless with the recorded seed, ad mode, build flavour and content folder, and stops at the frame
// the recorded run stopped at. docs/reliability.md describes the file.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "app/command_line.h"

namespace app {

// The recording's header fields for this run: the seed it uses and the options that shape it.
// Called once the process is set up (the build flavour is then the one in force).
nlohmann::json RecordingHeader(const CommandLine& options, std::uint32_t seed);

struct ReplayPreparation {
  bool ok = false;
  std::string error;  // one line, without the program's name: "FILE:LINE: reason" or an option conflict
  std::string note;   // a line for standard error when ok (a recording cut short), or empty
};

// Reads options.replay, refuses options beside it that conflict with the recording, and turns
// `options` into the recorded run's (filling options.replayInput).
ReplayPreparation PrepareReplay(CommandLine& options);

}  // namespace app
