#include "content/game/game_scene.h"

#include "content/levels/level_scenes.h"
#include "content/lobby/lobby_scene.h"
#include "content/player/box_figure.h"
#include "content/player/player_template.h"
#include "content/screens/game_screens.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera_rig.h"
#include "engine/camera/virtual_camera.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/resources/resources.h"
#include "engine/scene/transform.h"
#include "engine/ui/slider.h"
#include "game/economy/ko_inventory_and_stats_manager.h"
#include "game/economy/ko_reward_manager.h"
#include "game/economy/ko_shop_special_first_start_day_money_chest.h"
#include "game/economy/ko_sop.h"
#include "game/flow/ko_game_controller.h"
#include "game/flow/ko_game_sounds.h"
#include "game/flow/ko_music_director.h"
#include "game/flow/ko_stat_timer.h"
#include "game/flow/ko_timer.h"
#include "game/flow/qo_remote_config.h"

namespace content {

namespace {

// The gold chest's reward stage, far from the lobby and every track: a round dais under a warm
// backdrop, the spot where a granted hero appears (facing +z), and two cameras in front of it that
// outrank the lobby's while the show runs.
constexpr glm::vec3 kRewardStageOrigin{0.f, 0.f, -600.f};
constexpr int kRewardCameraPriority = 30;  // the lobby camera has 20

void BuildRewardStage() {
  auto* stage = engine::SceneObject::Create("KoRewardManager");
  stage->GetTransform().SetPosition(kRewardStageOrigin);
  engine::Transform& t = stage->GetTransform();
  auto* rewards = stage->AddComponent<KO::Scripts::Shop::KoRewardManager>();
  Block("RewardBackdrop", {0.f, 5.f, -4.f}, {30.f, 12.f, 0.5f}, Paint("RewardSky", {1.f, 0.97f, 0.82f, 1}),
        &t);
  Block("RewardFloor", {0.f, -0.1f, 0.f}, {30.f, 0.2f, 20.f}, Paint("RewardFloor", {0.93f, 0.78f, 0.5f, 1}),
        &t);
  Block("RewardDais", {0.f, 0.15f, 0.f}, {2.6f, 0.3f, 2.6f}, Paint("RewardDais", {1.f, 0.8f, 0.2f, 1}), &t);

  auto* spot = engine::SceneObject::Create("RewardPlayerModelPosition");
  spot->GetTransform().SetParent(&t, false);
  spot->GetTransform().SetLocalPosition({0.f, 0.3f, 0.f});
  rewards->playerModelPosition = spot;

  const auto camera = [&](const char* name, glm::vec3 at, float fieldOfView) {
    auto* object = engine::SceneObject::Create(name);
    object->GetTransform().SetParent(&t, false);
    object->GetTransform().SetLocalPosition(at);
    auto* vcam = object->AddComponent<engine::VirtualCamera>();
    vcam->priority = kRewardCameraPriority;
    vcam->fieldOfView = fieldOfView;
    vcam->lookAt = &spot->GetTransform();
    vcam->lookAtOffset = {0.f, 1.1f, 0.f};
    vcam->SetEnabled(false);  // until the show
    return vcam;
  };
  rewards->rewardCameraStep1 = camera("RewardCameraStep1", {0.f, 3.5f, 11.f}, 50.f);  // wide
  rewards->rewardCameraStep2 = camera("RewardCameraStep2", {0.f, 2.2f, 8.5f}, 42.f);  // closer on the hero

  // The sun lights the stage from behind the cameras' view; a lamp in front brightens the hero.
  auto* lamp = engine::SceneObject::Create("RewardLamp");
  lamp->GetTransform().SetParent(&t, false);
  lamp->GetTransform().SetLocalPosition({0.f, 4.f, 5.f});
  auto* light = lamp->AddComponent<engine::Light>();
  light->type = engine::Light::Type::Point;
  light->intensity = 1.2f;
  light->range = 14.f;

  auto* sound = stage->AddComponent<engine::AudioSource>();
  sound->clip = engine::AudioClip::Find(KoGameSounds::kChestOpen);
  rewards->audioSource = sound;
}

void BuildGameScene() {
  // The managers first: the screens' counters and bars read them when they start.
  auto* inventory = engine::SceneObject::Create("KoInventoryAndStatsManager")
                        ->AddComponent<KO::Scripts::KoInventoryAndStatsManager>();
  auto* timer = engine::SceneObject::Create("KOTimer")->AddComponent<KOTimer>();
  timer->maxTime = 30.f;  // until a level gives its own countdown (its file's timeBudget)
  timer->timer = timer->maxTime;

  auto* controller = engine::SceneObject::Create("KoGameController")->AddComponent<KoGameController>();
  controller->playerWithCameraPrefab = engine::Resources::Load<engine::Template>(kPlayerWithCameraTemplate);
  controller->LobbySceneName = kLobbySceneName;
  // The music follows the flow; the player's settings take effect as the scene starts.
  engine::SceneObject::Create("KoMusicDirector")->AddComponent<KoMusicDirector>();
  for (const std::string& scene : LevelSceneNames()) controller->Levels.levels.push_back({scene});

  auto* stats = engine::SceneObject::Create("KoStatTimer");
  stats->AddComponent<VX::KoStatTimer>();
  stats->AddComponent<QO::Scripts::QoRemoteConfig>();

  GameScreens screens = BuildGameScreens();
  inventory->slider = screens.timerBar;

  // The shop and the reward show.
  auto* sop = engine::SceneObject::Create("KoSop")->AddComponent<KO::Scripts::Shop::KoSop>();
  sop->specialFirstStartDayMoneyChest =
      engine::FindFirstObjectOfType<KO::Scripts::Shop::KoShopSpecialFirstStartDayMoneyChest>(true);
  BuildRewardStage();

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
