// vorrin-dash: the game.
#include <cstdio>

#include "app/command_line.h"
#include "app/host.h"
#include "content/levels/level_scenes.h"
#include "engine/resources/resources.h"

int main(int argc, char** argv) {
  auto parsed = app::ParseCommandLine(argc, argv);
  if (!parsed.options) {
    std::fputs(parsed.output.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    return parsed.exitCode;
  }
  if (parsed.options->notifications) return app::ListNotifications(*parsed.options);
  if (parsed.options->checkLevels)
    return content::CheckLevelFiles(parsed.options->contentDir.value_or(engine::Resources::ContentRoot()));
  return app::RunGame(*parsed.options);
}
