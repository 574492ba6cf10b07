#pragma once
// "ScatterDemo": a few props to break with a click (a statue, a crate, a column, an orb that
// breaks finer, a stone block that stays whole) on a stone yard. `vorrin-dash --scene ScatterDemo`.
namespace engine {
class Engine;
}

namespace content {

inline constexpr const char* kScatterDemoSceneName = "ScatterDemo";

void RegisterScatterDemoScene(engine::Engine& engine);

}  // namespace content
