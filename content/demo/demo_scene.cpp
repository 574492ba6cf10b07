/*
 * Builds a small showcase scene entirely in code: a track with obstacles, a turning figure made of
 * boxes, lights, sparks and a following camera. The registered builder first lays out the world,
 * then adds a heartbeat logger and the UI demo's loader on objects of their own. Materials are
 * made by one helper and boxes by another, and the figure's parts hang under a spinning model
 * whose parent stays still for the cameras.
 */
#include "content/demo/demo_scene.h"

#include <memory>

#include "content/ui_demo/ui_demo.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/camera_rig.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/scene/transform.h"
#include "engine/task/task.h"
#include "engine/task/waits.h"

namespace content {

namespace demo {

// Turns its object about the vertical axis.
class DemoSpinner : public engine::Component {
 public:
  float degreesPerSecond = 90.f;

 protected:
  // Scaling by the frame time keeps the speed the same at any frame rate: 60 degrees per second
  // over a 1/60 s frame is a turn of 1 degree.
  void OnUpdate() override { GetTransform().Rotate({0.f, degreesPerSecond * engine::Time::deltaTime(), 0.f}); }
};

// Writes a debug line every simulated second (visible with --verbose).
class DemoHeartbeat : public engine::Component {
 protected:
  void OnStart() override { Beat().Forget(); }

 private:
  engine::Task<void> Beat() {
    for (int beat = 1; !IsDestroyed(); ++beat) {
      co_await engine::WaitForSeconds(1.0);
      // The component may have been destroyed during the wait, so the loop condition alone is not
      // enough; this second check stops the beat before it logs.
      if (IsDestroyed()) co_return;
      engine::Log::Debugf("demo heartbeat {} at {:.2f} s", beat, engine::Time::time());
    }
  }
};

// Each call makes a new material. Boxes share one only when the caller keeps the pointer, as the
// six pillars do, and a later colour change then shows on all of them.
std::shared_ptr<engine::Material> Paint(const char* name, engine::Color color) {
  auto m = std::make_shared<engine::Material>(name);
  m->SetBaseColor(color);
  return m;
}

// A box of `size` at `position` (its centre), painted, under `parent` if given.
engine::SceneObject* Block(const char* name, glm::vec3 position, glm::vec3 size,
                           const std::shared_ptr<engine::Material>& paint, engine::Transform* parent = nullptr) {
  auto* o = engine::SceneObject::Create(name);
  // The parent is set before the position, so the position is read in the parent's space. Without
  // a parent it is a world position.
  if (parent) o->GetTransform().SetParent(parent, false);
  o->GetTransform().SetLocalPosition(position);
  // The size goes into the mesh and the transform's scale is left alone, so objects put under a
  // block are not stretched.
  o->AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::Box(size);
  o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(paint);
  return o;
}

void BuildDemo() {
  // The track: warm sand on darker ground, stone blocks along it.
  Block("Ground", {0, -0.6f, 60}, {60, 1, 200}, Paint("Ground", {0.42f, 0.36f, 0.3f, 1}));
  // The ground's top is at -0.6 + 0.5 = -0.1, exactly the track's underside, and the track's top
  // is at 0, the height the figure's feet stand on.
  Block("Track", {0, -0.05f, 60}, {7, 0.1f, 200}, Paint("Sand", {0.9f, 0.78f, 0.56f, 1}));
  auto stone = Paint("Stone", {0.7f, 0.68f, 0.64f, 1});
  for (int i = 0; i < 6; ++i) {
    float z = 8.f + static_cast<float>(i) * 9.f;
    // Even pillars go left and odd ones right, at z = 8, 17, 26 up to 53. Their inner faces are at
    // 3.9 from the middle, just clear of the track's edge at 3.5.
    float side = i % 2 == 0 ? -4.5f : 4.5f;
    Block("Pillar", {side, 1.f, z}, {1.2f, 2.f, 1.2f}, stone);
  }
  // Spans x = 0 to 3, so it blocks the right side of the track and leaves the left open.
  Block("Barrier", {1.5f, 0.6f, 18}, {3, 1.2f, 0.5f}, Paint("Barrier", {0.85f, 0.25f, 0.2f, 1}));
  Block("Boost", {-2.f, 0.5f, 26}, {0.8f, 0.8f, 0.8f}, Paint("Boost", {0.25f, 0.75f, 0.95f, 0.8f}));

  // A figure of boxes that turns on the spot.
  // The cameras follow the figure's root; its model turns underneath.
  auto* root = engine::SceneObject::Create("Demo Figure");
  auto* hero = engine::SceneObject::Create("Model");
  hero->GetTransform().SetParent(&root->GetTransform(), false);
  hero->AddComponent<demo::DemoSpinner>()->degreesPerSecond = 60.f;
  auto body = Paint("Knight", {0.3f, 0.45f, 0.85f, 1});
  auto skin = Paint("Skin", {0.95f, 0.8f, 0.65f, 1});
  // Heights stack from the model's origin: legs 0 to 0.6, body 0.6 to 1.6, head 1.65 to 2.15.
  // Change one and its neighbours must move too.
  Block("Body", {0, 1.1f, 0}, {0.8f, 1.f, 0.5f}, body, &hero->GetTransform());
  Block("Head", {0, 1.9f, 0}, {0.5f, 0.5f, 0.5f}, skin, &hero->GetTransform());
  Block("Left Leg", {-0.2f, 0.3f, 0}, {0.3f, 0.6f, 0.3f}, body, &hero->GetTransform());
  Block("Right Leg", {0.2f, 0.3f, 0}, {0.3f, 0.6f, 0.3f}, body, &hero->GetTransform());
  Block("Sword", {0.55f, 1.2f, 0.4f}, {0.1f, 0.1f, 1.1f}, Paint("Steel", {0.8f, 0.82f, 0.86f, 1}),
        &hero->GetTransform());

  // Light: the sun from behind the camera's left, and a warm lamp by the first pillar.
  auto* sun = engine::SceneObject::Create("Sun");
  sun->GetTransform().SetEulerAngles({50.f, 30.f, 0.f});
  auto* sunLight = sun->AddComponent<engine::Light>();
  sunLight->intensity = 0.8f;
  auto* lamp = engine::SceneObject::Create("Lamp");
  lamp->GetTransform().SetPosition({-3.f, 2.f, 7.f});
  auto* lampLight = lamp->AddComponent<engine::Light>();
  lampLight->type = engine::Light::Type::Point;
  lampLight->color = {1.f, 0.6f, 0.3f, 1};
  lampLight->intensity = 1.5f;
  lampLight->range = 6.f;

  // A fountain of sparks beside the figure.
  auto* fountain = engine::SceneObject::Create("Sparks");
  fountain->GetTransform().SetPosition({2.f, 0.2f, 3.f});
  fountain->GetTransform().SetEulerAngles({-90.f, 0.f, 0.f});  // forward points up
  auto* sparks = fountain->AddComponent<engine::ParticleSystem>();
  // At 40 sparks a second, each living 1.2 s, about 48 are alive at once.
  sparks->rateOverTime = 40.f;
  sparks->startSpeed = 4.f;
  sparks->gravity = 6.f;
  sparks->startLifetime = 1.2f;
  sparks->startSize = 0.25f;
  sparks->startColor = {1.f, 0.85f, 0.3f, 1};
  sparks->endColor = {1.f, 0.3f, 0.1f, 0};

  // The main camera follows the live virtual camera; the follow view is live.
  auto* main = engine::SceneObject::Create("Main Camera");
  main->SetTag("MainCamera");
  main->AddComponent<engine::Camera>()->fieldOfView = 55.f;
  main->AddComponent<engine::CameraRig>();
  auto* followCam = engine::SceneObject::Create("Follow Camera");
  auto* follow = followCam->AddComponent<engine::VirtualCamera>();
  follow->follow = &root->GetTransform();
  follow->lookAt = &root->GetTransform();
  // With the root at the origin the camera sits at (0, 4.5, -7.5) and aims at (0, 1.2, 3), looking
  // about 17 degrees down and ahead of the figure.
  follow->followOffset = {0.f, 4.5f, -7.5f};
  follow->lookAtOffset = {0.f, 1.2f, 3.f};
  follow->fieldOfView = 55.f;
  followCam->AddComponent<engine::CameraNoise>();
}

}  // namespace demo

void RegisterDemoScene(engine::Engine& engine) {
  engine.RegisterScene(kGameScene, -1, [](engine::Scene) {
    demo::BuildDemo();
    auto* heart = engine::SceneObject::Create("Demo Heartbeat");
    heart->AddComponent<demo::DemoHeartbeat>();
    engine::SceneObject::Create("UiDemoLoader")->AddComponent<UiDemoLoader>();
  });
}

}  // namespace content
