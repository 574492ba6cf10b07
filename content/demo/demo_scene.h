#pragma once
// A small first scene that exercises the engine: a spinning object and a heartbeat task.

namespace engine {
class Engine;
}

namespace content {

void RegisterDemoScene(engine::Engine& engine);

}  // namespace content
