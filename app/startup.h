#pragma once
// Everything the program plugs into the engine before it boots, in one place: start-up hooks,
// scenes, templates and systems.

namespace engine {
class Engine;
}

namespace app {

void RegisterStartup(engine::Engine& engine);

}  // namespace app
