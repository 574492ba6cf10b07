#pragma once
// The prototype's levels: scenes named "0", "1", "2" (the level numbers its level manager keeps),
// each a straight causeway along the world x axis over water, with explosives to collect, coins,
// walls that cost explosives, a corner trigger at the finish and the finish's vault that the
// thrown bag blows up. The hero is the older prototype hero (CharactereController).
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace content {

// Registers the levels with build indices 1, 2, 3 (after the boot scene).
void RegisterPrototypeScenes(engine::Engine& engine);
// "0", "1", "2".
std::vector<std::string> PrototypeSceneNames();
inline constexpr const char* kPrototypeFirstScene = "0";

}  // namespace content
