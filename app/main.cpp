// vorrin-dash: the game.
#include <cstdio>

#include "app/command_line.h"
#include "app/host.h"
#include "app/replay_options.h"
#include "content/levels/level_scenes.h"
#include "engine/resources/resources.h"

// Empty options cover help, version and errors alike; the exit code decides whether the text goes
// to standard output or to the error channel.
int main(int argc, char** argv) {
  auto parsed = app::ParseCommandLine(argc, argv);
  if (!parsed.options) {
    std::fputs(parsed.output.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    return parsed.exitCode;
  }
  if (parsed.options->notifications) return app::ListNotifications(*parsed.options);
  if (parsed.options->checkLevels)
    return content::CheckLevelFiles(parsed.options->contentDir.value_or(engine::Resources::ContentRoot()));
  // PrepareReplay rewrites the options in place, so it must come before RunGame. Its note is empty
  // unless it had to choose the stopping frame itself.
  if (parsed.options->replay) {
    app::ReplayPreparation replay = app::PrepareReplay(*parsed.options);
    if (!replay.ok) {
      std::fprintf(stderr, "vorrin-dash: %s\n", replay.error.c_str());
      return 2;
    }
    std::fputs(replay.note.c_str(), stderr);
  }
  return app::RunGame(*parsed.options);
}
