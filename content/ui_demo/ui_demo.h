#pragma once
// A small screen built with the UI builder, loaded over the stand-in game scene: a title, a Play
// button whose presses are counted in a label and on the log, a pause panel that fades in and out
// while game time stands still, a countdown bar and a list to scroll. Scripts and tests drive it by
// the object names below.
#include "engine/scene/component.h"

namespace engine {
class Engine;
}

namespace content {

inline constexpr const char* kUiDemoScene = "UiDemo";

void RegisterUiDemo(engine::Engine& engine);

// Put in a scene, loads the UI demo over it when that scene starts.
class UiDemoLoader : public engine::Component {
 protected:
  void OnStart() override;
};

}  // namespace content
