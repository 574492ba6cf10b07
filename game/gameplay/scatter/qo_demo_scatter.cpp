#include "game/gameplay/scatter/qo_demo_scatter.h"

#include <string>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "game/gameplay/scatter/explode.h"
#include "game/gameplay/scatter/scatter.h"

void QoDemoScatter::OnUpdate() {
  if (engine::Input::GetKeyDown("z")) {
    Reload();
    return;
  }
  const engine::PointerEvent* press = nullptr;
  for (const auto& e : engine::Input::PointerEventsThisFrame())
    if (e.phase == engine::PointerPhase::Pressed && e.pointer.inputId == engine::PointerIds::kLeftMouse) {
      press = &e;
      break;
    }
  if (press == nullptr) return;
  engine::Camera* camera = engine::Camera::Main();
  if (camera == nullptr) return;
  const engine::Ray ray = camera->ScreenPointToRay(press->pointer.position);
  auto hit = engine::Physics::Raycast(ray.origin, ray.direction);
  if (!hit || hit->collider == nullptr) return;
  KrellScatter::Scatter job(kMaxTimeMs);
  job.TargetArea = kTargetArea;
  const glm::vec3 point = hit->point;
  engine::Ref<QoDemoScatter> self = this;
  job.Run(
      *this,
      [self, point](const KrellScatter::Scatter::Stats&) {
        if (self) self->StartRoutine(self->ExplodeNextFrame(point));
      },
      KrellScatter::ScatterCommands::From(hit->collider->GetSceneObject()));
}

void QoDemoScatter::Reload() {
  // This scene again, as it was built: the old copy goes first, the new one is made active so the
  // next pieces land in it. (The first scene of the build is the framework's boot, which holds the
  // singletons' root and cannot be entered a second time.)
  engine::Scene scene = GetSceneObject().GetScene();
  const std::string name = scene.Name();
  engine::Scenes::UnloadAsync(scene);
  engine::Scenes::LoadAsync(name, engine::LoadMode::Additive).OnCompleted([name] {
    engine::Scenes::SetActive(engine::Scenes::GetByName(name));
  });
}

engine::Routine QoDemoScatter::ExplodeNextFrame(glm::vec3 hitPoint) {
  co_await engine::NextFrame();
  KrellScatter::Explode::Run(hitPoint, kExplodeRadius, kExplodeHeight);
}
