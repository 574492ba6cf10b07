// vorrin-dash: the game.
#include <cstdio>

#include "app/command_line.h"
#include "app/host.h"

int main(int argc, char** argv) {
  auto parsed = app::ParseCommandLine(argc, argv);
  if (!parsed.options) {
    std::fputs(parsed.output.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    return parsed.exitCode;
  }
  if (parsed.options->notifications) return app::ListNotifications(*parsed.options);
  return app::RunGame(*parsed.options);
}
