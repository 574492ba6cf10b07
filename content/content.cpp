#include "content/content.h"

#include "content/audio/sound_clips.h"
#include "content/demo/demo_scene.h"
#include "content/ui_demo/ui_demo.h"

namespace content {

void RegisterContent(engine::Engine& engine) {
  RegisterSoundClips();
  // Until the framework boots the game, the first scene is the engine's demo.
  RegisterDemoScene(engine);
  RegisterUiDemo(engine);  // the UI demo screen, loaded over it
}

}  // namespace content
