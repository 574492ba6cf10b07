#include "content/content.h"

#include "content/audio/music_tracks.h"
#include "content/audio/sound_clips.h"
#include "content/boot/boot_scene.h"
#include "content/game/game_scene.h"
#include "content/levels/level_scenes.h"
#include "content/lobby/lobby_scene.h"
#include "content/models/models.h"
#include "content/player/player_template.h"
#include "content/prototype/prototype_scenes.h"
#include "content/scatter_demo/scatter_demo_scene.h"
#include "content/services/analytics_service_template.h"
#include "content/splash/splash_scene.h"
#include "engine/ui/button.h"
#include "game/flow/ko_game_sounds.h"

namespace content {

void RegisterContent(engine::Engine& engine) {
  RegisterSoundClips();  // cheap: each clip is made the first time it sounds
  RegisterMusicTracks();
  engine::Button::SetClickSound(KoGameSounds::kButtonPress);
  RegisterFrameworkTemplates();
  RegisterModelTemplates();            // heroes and weapons by their items.json prefab names, enemies, props
  RegisterAnalyticsServiceTemplate();  // named by the settings asset
  RegisterPlayerTemplates();           // the hero rig the game controller spawns
  RegisterBootScene(engine);           // build index 0: the staged loader
  RegisterSplashScene(engine);         // loaded by the boot over the first scene
  // The game scene the loader opens after the splash, and the scenes it loads beside itself.
  RegisterGameScene(engine);
  RegisterLobbyScene(engine);
  RegisterLevelScenes(engine);
  RegisterScatterDemoScene(engine);  // props to break with a click (--scene ScatterDemo)
  RegisterPrototypeScenes(engine);   // the older prototype's levels "0", "1", ... (--prototype)
}

}  // namespace content
