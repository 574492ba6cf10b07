#include "content/lobby/lobby_scene.h"

#include "content/player/box_figure.h"
#include "engine/camera/virtual_camera.h"
#include "engine/engine.h"
#include "engine/render/light.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/economy/ko_inventory_and_stats_manager.h"

namespace content {

namespace {

constexpr int kHeroCount = 6;          // hero keys 0-5
constexpr int kLobbyCameraPriority = 20;  // the hero rig's cameras have 10
// The lobby stands well behind every level's track (levels run along +z from the origin), so a
// level loading while the lobby goes never overlaps it.
constexpr glm::vec3 kLobbyOrigin{0.f, 0.f, -300.f};

// Shows the selected hero on the plinth and its neighbours beside it, by hero key, repainting
// the figures when the key changes.
class LobbyStandInHeroes : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> centre, left, right;  // the three figures

  void Show(int heroKey) {
    if (centre) PaintHeroFigure(*centre, heroKey);
    if (left) PaintHeroFigure(*left, (heroKey + kHeroCount - 1) % kHeroCount);
    if (right) PaintHeroFigure(*right, (heroKey + 1) % kHeroCount);
  }

 protected:
  // Follows the inventory's lobby hero while this lobby lives; without an inventory (a lobby
  // opened on its own) the figures stay at hero 0.
  void OnStart() override {
    using KO::Scripts::KoInventoryAndStatsManager;
    auto* inventory = KoInventoryAndStatsManager::HasInstance()
                          ? KoInventoryAndStatsManager::Instance()
                          : engine::FindFirstObjectOfType<KoInventoryAndStatsManager>();
    if (inventory == nullptr) return;
    inventory->LobbySelectedCurrentHero.Subscribe(engine::Ref<engine::Component>(this),
                                                  [this](const std::int32_t& key) { Show(key); });
  }
};

engine::SceneObject* Part(const char* name, engine::Transform& parent, glm::vec3 position) {
  auto* o = engine::SceneObject::Create(name);
  o->GetTransform().SetParent(&parent, false);
  o->GetTransform().SetLocalPosition(position);
  return o;
}

void BuildLobby() {
  auto* root = engine::SceneObject::Create("LobbyRoot");
  root->GetTransform().SetPosition(kLobbyOrigin);
  engine::Transform& r = root->GetTransform();

  Block("LobbyBackdrop", {0.f, 7.f, 6.f}, {40.f, 16.f, 0.5f}, Paint("LobbySky", {0.62f, 0.82f, 0.96f, 1}), &r);
  Block("LobbyFloor", {0.f, -0.1f, 0.f}, {40.f, 0.2f, 16.f}, Paint("LobbyFloor", {0.86f, 0.8f, 0.7f, 1}), &r);

  auto* plinth = Part("LobbyPlinth", r, {0.f, 0.f, 0.f});
  auto stone = Paint("PlinthStone", {0.78f, 0.75f, 0.7f, 1});
  Block("PlinthBase", {0.f, 0.2f, 0.f}, {2.6f, 0.4f, 2.6f}, stone, &plinth->GetTransform());
  Block("PlinthTop", {0.f, 0.5f, 0.f}, {2.2f, 0.2f, 2.2f}, Paint("PlinthTop", {0.9f, 0.87f, 0.8f, 1}),
        &plinth->GetTransform());

  // The heroes face the camera (-z).
  auto* centre = Part("LobbyHeroCentre", r, {0.f, 0.6f, 0.f});
  auto* left = Part("LobbyHeroLeft", r, {-2.1f, 0.f, 1.5f});
  auto* right = Part("LobbyHeroRight", r, {2.1f, 0.f, 1.5f});
  for (auto* spot : {centre, left, right}) spot->GetTransform().SetLocalEulerAngles({0.f, 180.f, 0.f});
  left->GetTransform().SetLocalScale(glm::vec3(0.85f));
  right->GetTransform().SetLocalScale(glm::vec3(0.85f));
  auto* heroes = root->AddComponent<LobbyStandInHeroes>();
  heroes->centre = BuildHeroFigure(centre->GetTransform(), 0);
  heroes->left = BuildHeroFigure(left->GetTransform(), kHeroCount - 1);
  heroes->right = BuildHeroFigure(right->GetTransform(), 1);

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
}

}  // namespace

void RegisterLobbyScene(engine::Engine& engine) {
  engine.RegisterScene(kLobbySceneName, -1, [](engine::Scene) { BuildLobby(); });
}

}  // namespace content
