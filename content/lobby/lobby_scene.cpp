#include "content/lobby/lobby_scene.h"

#include <string>

#include "content/models/models.h"
#include "content/player/box_figure.h"
#include "engine/camera/virtual_camera.h"
#include "engine/engine.h"
#include "engine/render/light.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"
#include "game/economy/ko_lobby_manager.h"
#include "game/economy/ko_lobby_player_spawner.h"
#include "game/gameplay/ko_character.h"

namespace content {

namespace {

constexpr int kLobbyCameraPriority = 20;  // the hero rig's cameras have 10
// The lobby stands well behind every level's track (levels run along +z from the origin), so a
// level loading while the lobby goes never overlaps it.
constexpr glm::vec3 kLobbyOrigin{0.f, 0.f, -300.f};
// The neighbours' idle motions ("Animation_int"), kept by every redraw.
constexpr int kLeftIdle = 2;
constexpr int kRightIdle = 3;

// A hero model of the table standing at a spot (the spawner's first neighbours).
KoCharacter* StandHero(int heroKey, engine::Transform& parent, glm::vec3 localPosition, float scale) {
  auto prefab = engine::Resources::Load<engine::Template>(
      std::string(kHeroTemplates[static_cast<std::size_t>(heroKey)]));
  if (!prefab) return nullptr;
  engine::SceneObject* model = engine::Instantiate(*prefab, &parent, false);
  model->GetTransform().SetLocalPosition(localPosition);
  model->GetTransform().SetLocalScale(glm::vec3(scale));
  return model->GetComponent<KoCharacter>();
}

engine::SceneObject* Part(const char* name, engine::Transform& parent, glm::vec3 position) {
  auto* o = engine::SceneObject::Create(name);
  o->GetTransform().SetParent(&parent, false);
  o->GetTransform().SetLocalPosition(position);
  return o;
}

void BuildLobbyScenery(engine::Transform& r) {
  for (float side : {-1.f, 1.f}) {
    BuildPillarProp(*Part("LobbyPillar", r, {side * 4.6f, 0.f, 3.2f}), 4.2f);
    BuildPillarProp(*Part("LobbyPillar", r, {side * 7.4f, 0.f, 1.2f}), 3.2f);
    auto* grave = Part("LobbyGrave", r, {side * 3.3f, 0.f, 2.2f});
    grave->GetTransform().SetLocalEulerAngles({0.f, side * -12.f, 0.f});
    BuildGraveProp(*grave);
    auto* fence = Part("LobbyFence", r, {side * 6.f, 0.f, 4.2f});
    BuildFenceProp(*fence, 3.6f);
  }
}

void BuildLobby() {
  auto* root = engine::SceneObject::Create("LobbyRoot");
  root->GetTransform().SetPosition(kLobbyOrigin);
  engine::Transform& r = root->GetTransform();

  Block("LobbyBackdrop", {0.f, 7.f, 6.f}, {40.f, 16.f, 0.5f}, Paint("LobbySky", {0.62f, 0.82f, 0.96f, 1}),
        &r);
  Block("LobbyFloor", {0.f, -0.1f, 0.f}, {40.f, 0.2f, 16.f}, Paint("LobbyFloor", {0.86f, 0.8f, 0.7f, 1}), &r);

  auto* plinth = Part("LobbyPlinth", r, {0.f, 0.f, 0.f});
  auto stone = Paint("PlinthStone", {0.78f, 0.75f, 0.7f, 1});
  Block("PlinthBase", {0.f, 0.2f, 0.f}, {2.6f, 0.4f, 2.6f}, stone, &plinth->GetTransform());
  Block("PlinthTop", {0.f, 0.5f, 0.f}, {2.2f, 0.2f, 2.2f}, Paint("PlinthTop", {0.9f, 0.87f, 0.8f, 1}),
        &plinth->GetTransform());

  // The heroes face the camera (-z): the lobby hero on the plinth, its neighbours a step behind
  // at each side, a little smaller.
  auto* spawnerObject = Part("KoLobbyPlayerSpawner", r, {0.f, 0.6f, 0.f});
  spawnerObject->GetTransform().SetLocalEulerAngles({0.f, 180.f, 0.f});
  auto* spawner = spawnerObject->AddComponent<KO::Scripts::KoLobbyPlayerSpawner>();
  engine::Transform& s = spawnerObject->GetTransform();
  // In the spawner's frame (turned to face the camera): +x is the screen's left.
  if (KoCharacter* left = StandHero(kHeroModelCount - 1, s, {1.75f, -0.6f, -1.5f}, 0.85f)) {
    left->GetSceneObject().SetName(KO::Scripts::KoLobbyPlayerSpawner::kLeftName);
    left->customAnimationInt = kLeftIdle;
    spawner->characterLeft = left;
  }
  if (KoCharacter* right = StandHero(1, s, {-1.75f, -0.6f, -1.5f}, 0.85f)) {
    right->GetSceneObject().SetName(KO::Scripts::KoLobbyPlayerSpawner::kRightName);
    right->customAnimationInt = kRightIdle;
    spawner->characterRight = right;
  }

  // Scenery behind and beside the heroes, never between the camera and the centre hero.
  BuildLobbyScenery(r);

  auto* lamp = Part("LobbyLamp", r, {0.f, 3.5f, -3.f});
  auto* light = lamp->AddComponent<engine::Light>();
  light->type = engine::Light::Type::Point;
  light->intensity = 0.6f;
  light->range = 10.f;

  // In front of the plinth, a little above, looking at the hero's middle.
  auto* cameraObject = Part("LobbyCamera", r, {0.f, 2.6f, -10.f});
  auto* camera = cameraObject->AddComponent<engine::VirtualCamera>();
  camera->priority = kLobbyCameraPriority;
  camera->fieldOfView = 50.f;
  camera->lookAt = &plinth->GetTransform();
  camera->lookAtOffset = {0.f, 1.2f, 0.f};
  root->AddComponent<KO::Scripts::Shop::KoLobbyManager>()->lobbyCamera = camera;
}

}  // namespace

void RegisterLobbyScene(engine::Engine& engine) {
  engine.RegisterScene(kLobbySceneName, -1, [](engine::Scene) { BuildLobby(); });
}

}  // namespace content
