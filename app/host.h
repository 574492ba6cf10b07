#pragma once
// Runs the game: sets up the process from the command line, boots the engine and drives frames
// until the run ends.
#include <cstdint>

#include "app/command_line.h"

namespace engine {
class Engine;
}

namespace app {

class WindowHost;

// The process-wide settings a run takes from its options: headless or not, the build flavour, the
// ad network's mode, the data and content folders, the scene after the splash and the shared
// random generator's seed (returned).
std::uint32_t ConfigureRun(const CommandLine& options);

// Everything a run plugs into `engine` before it boots: the window host's systems (window,
// renderer, input, audio, gestures; null parts when headless), an input replay when given, and the
// game's start-up hooks and scenes. The program and the game benchmarks build their engine through
// this one function, so what is measured is what a player runs. False when the game cannot be
// shown (an error line says why).
bool InstallGame(engine::Engine& engine, WindowHost& window, const CommandLine& options);

// Returns the process exit code.
int RunGame(const CommandLine& options);

// --notifications: prints the pending local notifications of the data folder and returns the
// exit code (0; 1 when the save database cannot be read).
int ListNotifications(const CommandLine& options);

}  // namespace app
