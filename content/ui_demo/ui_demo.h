#pragma once
// A small screen built with the UI builder, loaded over the first scene: a title, a Play button
// whose presses are counted in a label and on the log, a pause panel that fades in and out while
// game time stands still, a countdown bar and a list to scroll. Scripts and tests drive it by the
// object names below.
namespace engine {
class Engine;
}

namespace content {

inline constexpr const char* kUiDemoScene = "UiDemo";

// Registers the scene and loads it additively once the first scene is up.
void RegisterUiDemo(engine::Engine& engine);

}  // namespace content
