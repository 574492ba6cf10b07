#include "content/scatter_demo/scatter_demo_scene.h"

#include "content/player/box_figure.h"
#include "content/scatter_demo/demo_meshes.h"
#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/ui_builder.h"
#include "game/gameplay/scatter/non_scatterable_game_object_script.h"
#include "game/gameplay/scatter/qo_demo_scatter.h"
#include "game/gameplay/scatter/scatter_override_example.h"

namespace content {

namespace {

// A prop standing at `position` with its mesh, one material per submesh and a box around it, so
// the demo's ray finds it.
engine::SceneObject* Prop(const char* name, glm::vec3 position, std::shared_ptr<engine::Mesh> mesh,
                          std::vector<std::shared_ptr<engine::Material>> materials) {
  auto* o = engine::SceneObject::Create(name);
  o->GetTransform().SetPosition(position);
  const engine::Bounds bounds = mesh->GetBounds();
  o->AddComponent<engine::MeshFilter>()->mesh = std::move(mesh);
  o->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(std::move(materials));
  o->AddComponent<engine::BoxCollider>()->FitToBounds(bounds);
  return o;
}

void BuildScatterDemo() {
  // The yard: kept whole when clicked, so a missed click never breaks the floor away.
  auto* ground = Block("Ground", {0.f, -0.1f, 2.f}, {16.f, 0.2f, 24.f},
                       Paint("Flagstones", {0.78f, 0.72f, 0.62f, 1}), nullptr);
  ground->AddComponent<engine::BoxCollider>()->SetSize({16.f, 0.2f, 24.f});
  ground->AddComponent<KrellScatter::NonScatterableGameObjectScript>();
  auto* wall = Block("BackWall", {0.f, 2.f, 9.f}, {16.f, 4.f, 0.5f},
                     Paint("Sandstone", {0.9f, 0.8f, 0.62f, 1}), nullptr);
  wall->AddComponent<engine::BoxCollider>()->SetSize({16.f, 4.f, 0.5f});
  wall->AddComponent<KrellScatter::NonScatterableGameObjectScript>();

  auto marble = Paint("Marble", {0.93f, 0.92f, 0.9f, 1});
  auto gold = Paint("Gilt", {0.93f, 0.76f, 0.3f, 1});

  // Back row: the statue and the column; in front: the crate in the middle of the view, the
  // unbreakable block and the orb.
  auto* statue = Prop("Statue", {-1.5f, 0.f, 2.5f}, StatueMesh(), {marble, gold});
  statue->GetTransform().SetEulerAngles({0.f, 200.f, 0.f});  // turned towards the camera
  Prop("Column", {1.6f, 0.f, 2.8f}, FluteColumn(0.38f, 3.2f, 10, 8),
       {Paint("ColumnStone", {0.82f, 0.84f, 0.88f, 1}), marble});
  auto* crate = Prop("Crate", {0.f, 0.5f, 0.f}, GridBox(glm::vec3(1.f), 4),
                     {Paint("CrateWood", {0.72f, 0.48f, 0.26f, 1})});
  crate->GetTransform().SetEulerAngles({0.f, 25.f, 0.f});
  auto* block = Prop("UnbreakableBlock", {-1.8f, 0.4f, -1.2f}, GridBox({0.9f, 0.8f, 0.9f}, 2),
                     {Paint("Basalt", {0.3f, 0.32f, 0.38f, 1})});
  block->AddComponent<KrellScatter::NonScatterableGameObjectScript>();
  auto* orb = Prop("CrystalOrb", {1.7f, 0.65f, -1.f}, engine::Primitives::Sphere(0.55f, 8, 12),
                   {Paint("Crystal", {0.45f, 0.75f, 0.95f, 1})});
  auto* fine = orb->AddComponent<KrellScatter::ScatterOverrideExample>();
  fine->TargetPartCount = 80;  // small shards, thin
  fine->TargetArea = 0.04f;
  fine->ThicknessMin = 0.06f;
  fine->ThicknessMax = 0.1f;
  Block("OrbStand", {1.7f, 0.05f, -1.f}, {0.5f, 0.1f, 0.5f}, gold, nullptr)
      ->AddComponent<KrellScatter::NonScatterableGameObjectScript>();

  // The camera looks at the crate, so the screen's centre is on it.
  auto* cameraObject = engine::SceneObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->fieldOfView = 60.f;
  cameraObject->GetTransform().SetPosition({0.f, 2.7f, -7.5f});
  cameraObject->GetTransform().LookAt(crate->GetTransform().Position());

  auto* sun = engine::SceneObject::Create("Sun");
  sun->GetTransform().SetEulerAngles({50.f, 25.f, 0.f});
  sun->AddComponent<engine::Light>()->intensity = 0.95f;

  engine::SceneObject::Create("DemoScatter")->AddComponent<QoDemoScatter>();

  auto canvas = engine::UiNode::Canvas("ScatterDemoCanvas");
  canvas.Label("ScatterDemoHint", "Click a prop to break it\nZ reloads", 40, {0.2f, 0.22f, 0.3f, 1.f})
      .Align(engine::TextAlign::UpperCenter)
      .Anchors({0, 1}, {1, 1})
      .Pivot({0.5f, 1})
      .Size(0, 140)
      .At(0, -60);
}

}  // namespace

void RegisterScatterDemoScene(engine::Engine& engine) {
  engine.RegisterScene(kScatterDemoSceneName, -1, [](engine::Scene) { BuildScatterDemo(); });
}

}  // namespace content
