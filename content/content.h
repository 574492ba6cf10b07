#pragma once
// The designer data: scenes, templates and data assets, registered with the engine.

namespace engine {
class Engine;
}

namespace content {

void RegisterContent(engine::Engine& engine);

}  // namespace content
