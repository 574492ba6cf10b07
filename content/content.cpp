#include "content/content.h"

#include "content/audio/sound_clips.h"
#include "content/boot/boot_scene.h"
#include "content/demo/demo_scene.h"
#include "content/services/analytics_service_template.h"
#include "content/splash/splash_scene.h"
#include "content/ui_demo/ui_demo.h"

namespace content {

void RegisterContent(engine::Engine& engine) {
  RegisterSoundClips();
  RegisterFrameworkTemplates();
  RegisterAnalyticsServiceTemplate();  // named by the settings asset
  RegisterBootScene(engine);    // build index 0: the staged loader
  RegisterSplashScene(engine);  // loaded by the boot over the first scene
  // The stand-in game scene the loader opens after the splash, with the UI demo over it.
  RegisterDemoScene(engine);
  RegisterUiDemo(engine);
}

}  // namespace content
