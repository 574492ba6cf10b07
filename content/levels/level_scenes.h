#pragma once
// The level scenes "Level01", "Level02", ..., one per file content/data/levels/NN.json of the
// content folder in use (--content-dir), read at registration. A file that does not parse or
// breaks a rule gets one error line naming the file, the field and the reason, and its level is
// left out; the others are registered.
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace content {

void RegisterLevelScenes(engine::Engine& engine);
// The level scenes registered by the last RegisterLevelScenes, in play order (by file number).
std::vector<std::string> LevelSceneNames();

}  // namespace content
