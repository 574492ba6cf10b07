#pragma once
// Runs the game: sets up the process from the command line, boots the engine and drives frames
// until the run ends.
#include "app/command_line.h"

namespace app {

// Returns the process exit code.
int RunGame(const CommandLine& options);

}  // namespace app
