#pragma once
// The game in the browser: the same engine, scenes and bot as the desktop program, on the page's
// canvas, driven by the browser's animation frames. The page's address carries the command line
// (`?autoplay=1` is --autoplay, `?trace=1` is --trace - to the console; see docs/web.md).
#include <string>
#include <vector>

#include "app/command_line.h"

namespace app {

// The command line that the page's query string stands for: "?autoplay=1&seed=3" gives
// {"vorrin-dash", "--autoplay=1", "--seed=3"} (a flag takes 1/true/0/false), "?autoplay" gives
// "--autoplay"; `trace=1` gives "--trace=-" (the console), `trace=0` nothing.
std::vector<std::string> ArgumentsFromQuery(const std::string& query);

// Starts the game on the page and returns at once; the animation frames run it from then on.
// Returns 0, or the exit code when the game could not start (the page shows why).
int StartWebGame(const CommandLine& options);

}  // namespace app
