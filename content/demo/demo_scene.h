#pragma once
// A small first scene that exercises the engine: a stretch of track in the game's look with a
// few lit boxes, a spinning figure, a sun and a warm point light, a particle fountain, and the
// main camera on a virtual-camera rig behind and above the figure. Until the game itself exists it
// is the scene the staged loader opens after the splash ("Game"), with the UI demo over it.

namespace engine {
class Engine;
}

namespace content {

inline constexpr const char* kGameScene = "Game";

void RegisterDemoScene(engine::Engine& engine);

}  // namespace content
