#include "content/prototype/prototype_scenes.h"

#include <cmath>
#include <memory>

#include "content/player/box_figure.h"
#include "content/prototype/prototype_props.h"
#include "content/prototype/prototype_screens.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera_rig.h"
#include "engine/camera/virtual_camera.h"
#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"
#include "game/gameplay/qo_explosive_item.h"
#include "game/gameplay/qo_win.h"
#include "game/prototype/cam_controller.h"
#include "game/prototype/charactere_controller.h"
#include "game/prototype/game_manager.h"
#include "game/prototype/ko_player_camera_controller.h"
#include "game/prototype/player.h"
#include "game/prototype/proto_anim_states.h"
#include "game/prototype/qo_draw_gizmo.h"
#include "game/prototype/water_controller.h"

namespace content {

namespace {

// ---- the levels (designer data): distances along x from the hero's start, sideways z

struct ProtoPickup {
  float x, z;
};
struct ProtoWall {
  float x;
  int cost;  // explosives it takes
};
struct ProtoLevel {
  float finish;      // x of the finish line
  int winCondition;  // the finish wants more explosives than this
  bool leftCorner;   // the corner trigger at the finish: left (true) or right
  std::vector<ProtoPickup> explosives, coins;
  std::vector<ProtoWall> walls;
};

std::vector<ProtoPickup> Row(float from, float to, float step, float z = 0.f) {
  std::vector<ProtoPickup> row;
  for (float x = from; x <= to + 1e-3f; x += step) row.push_back({x, z});
  return row;
}
template <class T>
std::vector<T> Join(std::vector<T> a, const std::vector<T>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// On the hero's line (z = 0) lies enough to win; beside it some more, out of reach of a hero that
// runs straight, so the player sees what a steadier run would need.
const std::vector<ProtoLevel>& Levels() {
  static const std::vector<ProtoLevel> levels{
      // "0": a first run: five explosives, one wall, a finish that wants three.
      {110.f,
       2,
       true,
       Join(Row(14, 30, 4), Row(50, 54, 4, 2.2f)),
       Join(Row(36, 46, 2.5f), Row(66, 80, 2.f)),
       {{58.f, 1}}},
      // "1": two walls, the second dearer.
      {150.f,
       3,
       false,
       Join(Join(Row(12, 28, 4), Row(62, 74, 4)), Row(40, 48, 4, -2.2f)),
       Join(Row(32, 44, 2.f), Row(96, 120, 2.f)),
       {{52.f, 1}, {88.f, 2}}},
      // "2": longer, three walls, and the finish wants a full bag.
      {190.f,
       4,
       true,
       Join(Join(Row(12, 24, 3), Row(56, 68, 3)), Row(110, 122, 4)),
       Join(Join(Row(28, 40, 2.f), Row(76, 92, 2.f)), Row(130, 170, 2.5f)),
       {{46.f, 1}, {100.f, 2}, {140.f, 2}}},
  };
  return levels;
}

constexpr float kHeroSpeed = 12.f;       // units per second
constexpr float kTrackHalfWidth = 3.5f;  // the causeway's half width
constexpr float kTrackBefore = 30.f;     // units of causeway behind the start
constexpr float kTrackAfter = 60.f;      // beyond the finish, under the bag's flight
constexpr int kWaterCellsAlong = 48;
constexpr int kWaterCellsAcross = 4;

struct Palette {
  std::shared_ptr<engine::Material> causeway = Paint("ProtoCauseway", {0.9f, 0.7f, 0.45f, 1});
  std::shared_ptr<engine::Material> curb = Paint("ProtoCurb", {0.9f, 0.88f, 0.84f, 1});
  std::shared_ptr<engine::Material> grass = Paint("ProtoGrass", {0.46f, 0.78f, 0.36f, 1});
  std::shared_ptr<engine::Material> water = Paint("ProtoWater", {0.25f, 0.65f, 0.92f, 1});
  std::shared_ptr<engine::Material> bomb = Paint("ProtoBomb", {0.9f, 0.2f, 0.15f, 1});
  std::shared_ptr<engine::Material> fuse = Paint("ProtoFuse", {1.f, 0.85f, 0.2f, 1});
  std::shared_ptr<engine::Material> coin = Paint("ProtoCoin", {1.f, 0.8f, 0.1f, 1});
  std::shared_ptr<engine::Material> wall = Paint("ProtoWall", {0.55f, 0.35f, 0.85f, 1});
  std::shared_ptr<engine::Material> wallStripe = Paint("ProtoWallStripe", {1.f, 1.f, 1.f, 1});
  std::shared_ptr<engine::Material> finish = Paint("ProtoFinish", {0.2f, 0.8f, 0.45f, 1});
  std::shared_ptr<engine::Material> vault = Paint("ProtoVault", {0.72f, 0.7f, 0.68f, 1});
  std::shared_ptr<engine::Material> vaultRoof = Paint("ProtoVaultRoof", {0.95f, 0.45f, 0.3f, 1});
  std::shared_ptr<engine::Material> sack = Paint("ProtoSack", {0.62f, 0.43f, 0.25f, 1});
  std::shared_ptr<engine::Material> tree = Paint("ProtoTree", {0.25f, 0.62f, 0.3f, 1});
  std::shared_ptr<engine::Material> trunk = Paint("ProtoTrunk", {0.5f, 0.33f, 0.2f, 1});
};

engine::SceneObject* Tagged(const char* name, const char* tag, glm::vec3 position) {
  auto* o = engine::SceneObject::Create(name);
  o->SetTag(tag);
  o->GetTransform().SetPosition(position);
  return o;
}

engine::BoxCollider* TriggerBox(engine::SceneObject& o, glm::vec3 size, glm::vec3 centre) {
  auto* box = o.AddComponent<engine::BoxCollider>();
  box->SetTrigger(true);
  box->SetSize(size);
  box->SetCenter(centre);
  return box;
}

// The blast: an orange burst of billboards that goes grey as it spreads, and a flash of light.
std::shared_ptr<engine::Template> ExplosionTemplate() {
  static const auto blast =
      std::make_shared<engine::Template>("ProtoExplosion", [](engine::SceneObject& root) {
        auto* burst = root.AddComponent<engine::ParticleSystem>();
        burst->duration = 0.25f;
        burst->loop = false;
        burst->startLifetime = 0.7f;
        burst->startSpeed = 7.f;
        burst->startSize = 1.1f;
        burst->coneAngle = 80.f;
        burst->rateOverTime = 220.f;
        burst->gravity = -2.f;  // smoke rises
        burst->startColor = {1.f, 0.62f, 0.15f, 1.f};
        burst->endColor = {0.35f, 0.32f, 0.3f, 0.f};
        burst->endSize = 2.2f;
        root.GetTransform().SetLocalEulerAngles({-90.f, 0.f, 0.f});  // the cone opens upwards
        auto* flash = root.AddComponent<engine::Light>();
        flash->type = engine::Light::Type::Point;
        flash->color = {1.f, 0.7f, 0.3f, 1.f};
        flash->intensity = 2.f;
        flash->range = 12.f;
        if (auto clip = engine::AudioClip::Find("break")) {
          auto* sound = root.AddComponent<engine::AudioSource>();
          sound->clip = clip;
          sound->playOnAwake = true;
        }
      });
  return blast;
}

// A flat grid of `along` x `across` cells, `size` units, centred on the origin (y = 0).
std::shared_ptr<engine::Mesh> WaterGrid(glm::vec2 size, int along, int across) {
  auto mesh = std::make_shared<engine::Mesh>("ProtoWaterGrid");
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> triangles;
  for (int j = 0; j <= across; ++j)
    for (int i = 0; i <= along; ++i)
      vertices.push_back({size.x * (static_cast<float>(i) / along - 0.5f), 0.f,
                          size.y * (static_cast<float>(j) / across - 0.5f)});
  const auto at = [along](int i, int j) { return static_cast<std::uint32_t>(j * (along + 1) + i); };
  for (int j = 0; j < across; ++j)
    for (int i = 0; i < along; ++i) {
      triangles.insert(triangles.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
      triangles.insert(triangles.end(), {at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
    }
  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(std::move(triangles), 0);
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

void BuildWater(const Palette& p, float centreX, float length, float z) {
  auto* water = Tagged("ProtoWater", "water", {centreX, -1.35f, z});
  water->GetTransform().SetLocalScale({1.f, 0.55f, 1.f});  // waves 0.55 units high at most
  water->AddComponent<engine::MeshFilter>()->mesh =
      WaterGrid({length, 9.f}, kWaterCellsAlong, kWaterCellsAcross);
  water->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(p.water);
  water->AddComponent<WaterController>()->shakeSpeed = 1.5f;
}

void BuildWorld(const ProtoLevel& level, const Palette& p) {
  const float start = -kTrackBefore, end = level.finish + kTrackAfter;
  const float middle = (start + end) * 0.5f, length = end - start;
  Block("ProtoCausewayTop", {middle, -0.75f, 0.f}, {length, 1.5f, 2.f * kTrackHalfWidth}, p.causeway,
        nullptr);
  Block("ProtoCurbLeft", {middle, 0.05f, kTrackHalfWidth - 0.15f}, {length, 0.1f, 0.3f}, p.curb, nullptr);
  Block("ProtoCurbRight", {middle, 0.05f, -kTrackHalfWidth + 0.15f}, {length, 0.1f, 0.3f}, p.curb, nullptr);
  // Water on both sides, grass banks beyond, a few trees.
  BuildWater(p, middle, length + 40.f, 8.f);
  BuildWater(p, middle, length + 40.f, -8.f);
  Block("ProtoBankLeft", {middle, -0.9f, 32.f}, {length + 200.f, 1.f, 30.f}, p.grass, nullptr);
  Block("ProtoBankRight", {middle, -0.9f, -32.f}, {length + 200.f, 1.f, 30.f}, p.grass, nullptr);
  Block("ProtoRiverBed", {middle, -2.2f, 0.f}, {length + 200.f, 0.5f, 60.f}, p.water, nullptr);
  int n = 0;
  for (float x = start; x < end; x += 14.f, ++n) {
    const float side = n % 2 == 0 ? 1.f : -1.f;
    const float z = side * (19.f + static_cast<float>(n % 3) * 4.f);
    Block("ProtoTreeTrunk", {x, 0.3f, z}, {0.6f, 1.6f, 0.6f}, p.trunk, nullptr);
    Block("ProtoTreeTop", {x, 2.f, z}, {2.2f, 2.2f, 2.2f}, p.tree, nullptr);
  }
}

void BuildExplosive(const Palette& p, ProtoPickup at) {
  auto* o = Tagged("ProtoExplosive", "Explosive", {at.x, 0.f, at.z});
  TriggerBox(*o, {1.f, 1.6f, 1.f}, {0.f, 0.8f, 0.f});
  Block("ProtoExplosiveBox", {0.f, 0.45f, 0.f}, {0.6f, 0.9f, 0.6f}, p.bomb, &o->GetTransform());
  Block("ProtoExplosiveBand", {0.f, 0.45f, 0.f}, {0.64f, 0.15f, 0.64f}, p.fuse, &o->GetTransform());
  Block("ProtoExplosiveFuse", {0.f, 1.0f, 0.f}, {0.08f, 0.25f, 0.08f}, p.fuse, &o->GetTransform());
  if (auto clip = engine::AudioClip::Find("pickup")) {
    auto* sound = o->AddComponent<engine::AudioSource>();
    sound->clip = clip;
    sound->playOnAwake = false;
  }
}

void BuildCoin(const Palette& p, ProtoPickup at) {
  auto* o = Tagged("ProtoCoin", "Coin", {at.x, 1.f, at.z});
  auto* body = o->AddComponent<engine::RigidBody>();
  body->SetUseGravity(false);  // it hovers until the hero knocks it away
  auto* sphere = o->AddComponent<engine::SphereCollider>();
  sphere->SetTrigger(true);
  sphere->SetRadius(0.5f);
  o->AddComponent<prototype::ProtoCoinScore>();
  auto* face = Block("ProtoCoinFace", {0.f, 0.f, 0.f}, {0.12f, 0.6f, 0.6f}, p.coin, &o->GetTransform());
  face->GetTransform().SetLocalEulerAngles({45.f, 0.f, 0.f});
}

void BuildWall(const Palette& p, ProtoWall at) {
  auto* o = Tagged("ProtoWall", "Barriere", {at.x, 0.f, 0.f});
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize({0.6f, 1.8f, 2.f * kTrackHalfWidth});
  box->SetCenter({0.f, 0.9f, 0.f});
  o->AddComponent<QoExplosiveItem>()->numberOfExplsoivesToBombard = at.cost;
  Block("ProtoWallMain", {0.f, 0.9f, 0.f}, {0.6f, 1.8f, 2.f * kTrackHalfWidth}, p.wall, &o->GetTransform());
  // One white stripe per explosive it costs.
  for (int i = 0; i < at.cost; ++i)
    Block("ProtoWallStripe", {-0.31f, 0.5f + 0.45f * static_cast<float>(i), 0.f},
          {0.02f, 0.2f, 2.f * kTrackHalfWidth}, p.wallStripe, &o->GetTransform());
}

// The finish: the "Win" gate with its QoWin, the corner trigger that turns the hero toward where the
// bag will fly, and the vault that the throw removes.
void BuildFinish(const Palette& p, const ProtoLevel& level, CharactereController& hero) {
  const float x = level.finish;
  auto* gate = Tagged("ProtoFinish", "Win", {x, 0.f, 0.f});
  TriggerBox(*gate, {1.f, 3.f, 2.f * kTrackHalfWidth}, {0.f, 1.5f, 0.f});
  Block("ProtoFinishLine", {0.f, 0.02f, 0.f}, {0.8f, 0.04f, 2.f * kTrackHalfWidth}, p.curb,
        &gate->GetTransform());
  Block("ProtoFinishPostLeft", {0.f, 2.f, 3.9f}, {0.5f, 4.f, 0.5f}, p.curb, &gate->GetTransform());
  Block("ProtoFinishPostRight", {0.f, 2.f, -3.9f}, {0.5f, 4.f, 0.5f}, p.curb, &gate->GetTransform());
  Block("ProtoFinishBanner", {0.f, 3.9f, 0.f}, {0.25f, 0.8f, 8.3f}, p.finish, &gate->GetTransform());

  // The vault stands ahead and to the left, where the bag flies (the push is 15, 10, 10).
  auto* vault = engine::SceneObject::Create("ProtoVault");
  vault->GetTransform().SetPosition({x + 9.f, 0.f, 6.5f});
  Block("ProtoVaultBase", {0.f, 0.f, 0.f}, {4.f, 3.f, 4.f}, p.vault, &vault->GetTransform());
  Block("ProtoVaultTower", {0.f, 3.5f, 0.f}, {3.f, 4.f, 3.f}, p.vault, &vault->GetTransform());
  Block("ProtoVaultRoof", {0.f, 6.f, 0.f}, {3.6f, 1.f, 3.6f}, p.vaultRoof, &vault->GetTransform());
  Block("ProtoVaultIsland", {0.f, -1.2f, 0.f}, {7.f, 1.2f, 7.f}, p.grass, &vault->GetTransform());

  auto* win = gate->AddComponent<QoWin>();
  win->winCondition = level.winCondition;
  win->objectToDestroy = vault;

  // The corner trigger overlaps the gate, so the hero stops and turns at once. Its target's heading
  // (seen from the world's origin) is the way the hero turns to face.
  auto* corner = Tagged(level.leftCorner ? "ProtoCornerLeft" : "ProtoCornerRight",
                        level.leftCorner ? "left" : "right", {x, 0.f, 0.f});
  TriggerBox(*corner, {1.f, 3.f, 2.f * kTrackHalfWidth}, {0.f, 1.5f, 0.f});
  auto* aim = engine::SceneObject::Create("ProtoTurnTarget");
  aim->AddComponent<QoDrawGizmo>();
  if (level.leftCorner) {
    aim->GetTransform().SetPosition({100.f, 0.f, 55.f});  // half left: toward the vault
    hero.lefttarget = &aim->GetTransform();
  } else {
    aim->GetTransform().SetPosition({100.f, 0.f, -35.f});  // a little right: toward the crowd's side
    hero.target = &aim->GetTransform();
  }
}

// The hero: the box figure facing +x on a kinematic body, with its bags, the camera holder's two
// views and the main camera.
CharactereController& BuildHero(const Palette& p) {
  auto* root = engine::SceneObject::Create("ProtoHero");
  root->SetTag("Player");
  root->GetTransform().SetEulerAngles({0.f, 90.f, 0.f});
  auto* body = root->AddComponent<engine::RigidBody>();
  body->SetKinematic(true);
  auto* box = root->AddComponent<engine::BoxCollider>();
  box->SetSize({1.f, 2.f, 1.f});
  box->SetCenter({0.f, 1.f, 0.f});
  auto* hero = root->AddComponent<CharactereController>();
  hero->speed = kHeroSpeed;
  hero->Explosion = ExplosionTemplate();

  engine::SceneObject* figure = BuildHeroFigure(root->GetTransform(), 3);
  auto* anim = figure->AddComponent<engine::Animator>();
  figure->AddComponent<ProtoAnimStates>()->animator = anim;
  figure->AddComponent<player>()->anim = anim;
  hero->anim = anim;

  engine::SceneObject* bagRun =
      Block("ProtoBagRun", {0.f, 1.25f, -0.45f}, {0.7f, 0.8f, 0.4f}, p.sack, &figure->GetTransform());
  Block("ProtoBagRunTie", {0.f, 0.45f, 0.f}, {0.3f, 0.15f, 0.3f}, p.fuse, &bagRun->GetTransform());
  // Held above the right shoulder. It hangs from the hero's root, not from the posed figure: the
  // animator keeps placing the figure's direct children, and this one must fly off on its own.
  engine::SceneObject* bagThrow =
      Block("ProtoBagThrow", {0.55f, 2.4f, 0.2f}, {0.6f, 0.7f, 0.6f}, p.sack, &root->GetTransform());
  auto* bagBody = bagThrow->AddComponent<engine::RigidBody>();
  bagBody->SetUseGravity(false);  // it flies straight at the vault once thrown
  bagBody->SetMass(2.f);          // a heavy bag: the throw's push sends it off at about 10 units a second
  bagThrow->SetActive(false);
  hero->bagRun = bagRun;
  hero->bagThrow = bagThrow;

  // The camera holder's views: behind and above while running, in front of the hero while idle.
  auto* holder = engine::SceneObject::Create("ProtoCamHolder");
  auto* cam = holder->AddComponent<CamController>();
  cam->target = &root->GetTransform();
  auto* gameView = engine::SceneObject::Create("ProtoGameView")->AddComponent<engine::VirtualCamera>();
  gameView->follow = &root->GetTransform();
  gameView->followOffset = {0.f, 5.5f, -9.f};
  gameView->lookAt = &root->GetTransform();
  gameView->lookAtOffset = {5.f, 0.5f, 0.f};
  gameView->fieldOfView = 60.f;
  auto* idleView = engine::SceneObject::Create("ProtoIdleView")->AddComponent<engine::VirtualCamera>();
  idleView->follow = &root->GetTransform();
  idleView->followOffset = {2.5f, 3.f, 9.5f};
  idleView->lookAt = &root->GetTransform();
  idleView->lookAtOffset = {0.f, 1.8f, 0.f};  // above the middle: the hero stands below the titles
  idleView->fieldOfView = 50.f;
  cam->cameraGame = &gameView->GetSceneObject();
  cam->cameraIdle = &idleView->GetSceneObject();
  // The switch brings one of the two to the front, so they share a priority. It follows what the
  // run wants (ProtoCameraStates), and space flips to the other view in between.
  gameView->priority = idleView->priority = 10;
  auto* switcher = holder->AddComponent<KoPlayerCameraController>();
  switcher->vcam1 = idleView;
  switcher->vcam2 = gameView;
  holder->AddComponent<prototype::ProtoCameraStates>();

  auto* main = engine::SceneObject::Create("Main Camera");
  main->SetTag("MainCamera");
  main->AddComponent<engine::Camera>()->fieldOfView = 60.f;
  main->AddComponent<engine::CameraRig>()->blendSeconds = 0.8f;
  main->GetTransform().SetPosition({-9.f, 5.5f, 0.f});
  return *hero;
}

void BuildLevel(const ProtoLevel& level) {
  Palette p;
  BuildWorld(level, p);
  auto* sun = engine::SceneObject::Create("Sun");
  // High, ahead and to the left of the run: the idle view sees the hero's lit front, the chase view
  // its lit left side and shoulders.
  sun->GetTransform().SetEulerAngles({60.f, 225.f, 0.f});
  sun->AddComponent<engine::Light>()->intensity = 0.85f;

  CharactereController& hero = BuildHero(p);
  for (const auto& e : level.explosives) BuildExplosive(p, e);
  for (const auto& c : level.coins) BuildCoin(p, c);
  for (const auto& w : level.walls) BuildWall(p, w);
  BuildFinish(p, level, hero);

  GameManager& manager = prototype::BuildPrototypeScreens();
  hero.WinUI = manager.winPanel;
  hero.LossUI = manager.loosePanel;
  manager.bag = hero.bagRun;
}

}  // namespace

void RegisterPrototypeScenes(engine::Engine& engine) {
  const auto& levels = Levels();
  for (std::size_t i = 0; i < levels.size(); ++i)
    engine.RegisterScene(std::to_string(i), static_cast<int>(i) + 1,
                         [i](engine::Scene) { BuildLevel(Levels()[i]); });
}

std::vector<std::string> PrototypeSceneNames() {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < Levels().size(); ++i) names.push_back(std::to_string(i));
  return names;
}

}  // namespace content
