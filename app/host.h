#pragma once
// Runs the game: sets up the process from the command line, boots the engine and drives frames
// until the run ends.
#include "app/command_line.h"

namespace app {

// Returns the process exit code.
int RunGame(const CommandLine& options);

// --notifications: prints the pending local notifications of the data folder and returns the
// exit code (0; 1 when the save database cannot be read).
int ListNotifications(const CommandLine& options);

}  // namespace app
