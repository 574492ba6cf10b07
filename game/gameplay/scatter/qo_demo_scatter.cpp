#include "game/gameplay/scatter/qo_demo_scatter.h"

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
    engine::Engine::Current().LoadSceneAsync(0, engine::LoadMode::Single);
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
  job.Run(*this,
          [self, point](const KrellScatter::Scatter::Stats&) {
            if (self) self->StartRoutine(self->ExplodeNextFrame(point));
          },
          KrellScatter::ScatterCommands::From(hit->collider->GetSceneObject()));
}

engine::Routine QoDemoScatter::ExplodeNextFrame(glm::vec3 hitPoint) {
  co_await engine::NextFrame();
  KrellScatter::Explode::Run(hitPoint, kExplodeRadius, kExplodeHeight);
}
