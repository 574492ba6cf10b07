// vorrin-dash: the game.
#include <cstdio>

#include <fmt/format.h>

#include "app/command_line.h"
#include "app/host.h"
#include "app/replay_options.h"
#include "content/levels/level_scenes.h"
#include "engine/resources/resources.h"
#include "game/economy/ko_balance.h"

// Parses the arguments, then takes one path: print help or a refusal, list the notifications,
// check the content files, or run the game, and returns that path's exit code. A replay takes the
// last path too, but PrepareReplay first rewrites the options in place, so it has to come before
// RunGame; if it refuses, the process ends with 2.
int main(int argc, char** argv) {
  auto parsed = app::ParseCommandLine(argc, argv);
  if (!parsed.options) {
    // Help and version text as it is; a refusal as one escaped line.
    const std::string text = parsed.exitCode == 0 ? parsed.output : app::RefusalLine(parsed.output);
    std::fwrite(text.data(), 1, text.size(), parsed.exitCode == 0 ? stdout : stderr);
    return parsed.exitCode;
  }
  if (parsed.options->notifications) return app::ListNotifications(*parsed.options);
  if (parsed.options->checkLevels) {
    const auto root = parsed.options->contentDir.value_or(engine::Resources::ContentRoot());
    const int levels = content::CheckLevelFiles(root);
    return KO::Scripts::CheckBalanceFile(root) != 0 ? 1 : levels;
  }
  if (parsed.options->replay) {
    app::ReplayPreparation replay = app::PrepareReplay(*parsed.options);
    if (!replay.ok) {
      std::fputs(app::RefusalLine(fmt::format("vorrin-dash: {}", replay.error)).c_str(), stderr);
      return 2;
    }
    std::fputs(replay.note.c_str(), stderr);
  }
  return app::RunGame(*parsed.options);
}
