#include "content/game/game_scene.h"

#include "content/levels/level_scenes.h"
#include "content/lobby/lobby_scene.h"
#include "content/player/player_template.h"
#include "content/screens/game_screens.h"
#include "engine/camera/camera_rig.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/resources/resources.h"
#include "engine/scene/transform.h"
#include "engine/ui/slider.h"
#include "game/economy/ko_inventory_and_stats_manager.h"
#include "game/flow/ko_game_controller.h"
#include "game/flow/ko_stat_timer.h"
#include "game/flow/ko_timer.h"
#include "game/flow/qo_remote_config.h"

namespace content {

namespace {

void BuildGameScene() {
  // The managers first: the screens' counters and bars read them when they start.
  auto* inventory = engine::SceneObject::Create("KoInventoryAndStatsManager")
                        ->AddComponent<KO::Scripts::KoInventoryAndStatsManager>();
  auto* timer = engine::SceneObject::Create("KOTimer")->AddComponent<KOTimer>();
  timer->maxTime = 30.f;  // every level is built to be finished in about 20-25 s at base speed
  timer->timer = timer->maxTime;

  auto* controller = engine::SceneObject::Create("KoGameController")->AddComponent<KoGameController>();
  controller->playerWithCameraPrefab = engine::Resources::Load<engine::Template>(kPlayerWithCameraTemplate);
  controller->LobbySceneName = kLobbySceneName;
  for (const std::string& scene : LevelSceneNames()) controller->Levels.levels.push_back({scene});

  auto* stats = engine::SceneObject::Create("KoStatTimer");
  stats->AddComponent<VX::KoStatTimer>();
  stats->AddComponent<QO::Scripts::QoRemoteConfig>();

  GameScreens screens = BuildGameScreens();
  inventory->slider = screens.timerBar;

  // The main camera shows whichever virtual camera is live: the lobby's, or the hero's follow and
  // idle cameras during a level.
  auto* main = engine::SceneObject::Create("Main Camera");
  main->SetTag("MainCamera");
  auto* camera = main->AddComponent<engine::Camera>();
  camera->fieldOfView = 55.f;
  main->AddComponent<engine::CameraRig>();
  main->GetTransform().SetPosition({0.f, 4.f, -8.f});

  auto* sun = engine::SceneObject::Create("Sun");
  sun->GetTransform().SetEulerAngles({50.f, 30.f, 0.f});
  sun->AddComponent<engine::Light>()->intensity = 0.9f;
}

}  // namespace

void RegisterGameScene(engine::Engine& engine) {
  engine.RegisterScene(kGameScene, -1, [](engine::Scene) { BuildGameScene(); });
}

}  // namespace content
