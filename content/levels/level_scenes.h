#pragma once
// The level scenes "Level01", "Level02", ..., one per file content/data/levels/NN.json of the
// content folder in use (--content-dir), read at registration. A file that does not parse or
// breaks a rule gets one error line naming the file, the field and the reason, and its level is
// left out; the others are registered.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/levels/chapters.h"
#include "content/levels/level_file.h"

namespace engine {
class Engine;
}

namespace content {

// One file of a level folder as read: its level, or why it was refused ("<field>: <reason>").
struct LevelFileResult {
  std::filesystem::path file;
  int number = -1;    // from the file name; -1 when the name is not a level number
  std::string scene;  // "LevelNN"
  std::optional<LevelFile> level;
  Chapter chapter;    // the look of the level's chapter
  std::string error;  // set when level is empty
};

// Every *.json file of `folder`, in name order, each with its chapter's look from chapters.json
// beside the folder. `folderError` (when given) gets the reason the folder could not be read or
// holds no level files, and the list is then empty.
std::vector<LevelFileResult> ReadLevelFolder(const std::filesystem::path& folder,
                                             std::string* folderError = nullptr);

void RegisterLevelScenes(engine::Engine& engine);
// The level scenes registered by the last RegisterLevelScenes, in play order (by file number).
std::vector<std::string> LevelSceneNames();

// `vorrin-dash --check-levels`: reads every level file under `contentRoot`/levels, writes one line
// on standard error for each bad one (file, field, reason) and a summary on standard output.
// Returns the program's exit code: 1 when any file is bad (or the folder cannot be read or holds
// no level files), else 0.
int CheckLevelFiles(const std::filesystem::path& contentRoot);

}  // namespace content
