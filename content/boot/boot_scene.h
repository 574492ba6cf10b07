#pragma once
// The first scene (build index 0): the staged loader and the camera that shows the splash colour
// until the game scene is active; and the templates of the developer tools the loader creates.

namespace engine {
class Engine;
}

namespace content {

inline constexpr const char* kBootScene = "Boot";
inline constexpr const char* kFpsConsoleTemplate = "VexaFpsConsole";
inline constexpr const char* kDebugConsoleTemplate = "VexaDebugConsole";

void RegisterBootScene(engine::Engine& engine);
void RegisterFrameworkTemplates();

}  // namespace content
