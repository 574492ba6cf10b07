#pragma once
// The game scene ("Game"), opened by the staged loader after the splash: the game controller, the
// inventory, the level timer, the screen root with every screen, the level statistics, the main
// camera on its virtual-camera rig and the sun. The lobby and the levels are loaded beside it.

namespace engine {
class Engine;
}

namespace content {

inline constexpr const char* kGameScene = "Game";

void RegisterGameScene(engine::Engine& engine);

}  // namespace content
