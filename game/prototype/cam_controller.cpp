/*
 * Shows the speed effect and hides it again from a timed routine, which tests the reference after
 * the wait because the object may be gone by then.
 */
#include "game/prototype/cam_controller.h"

#include "engine/scene/scene_object.h"
#include "engine/task/waits.h"

void CamController::OnStart() {
  VexaSingleton::OnStart();
  canTurn = false;
}

void CamController::activateSpeed() {
  if (!speedEffect) return;
  speedEffect->SetActive(true);
  StartRoutine(HideAfter(speedEffect, kSpeedEffectSeconds));
}

engine::Routine CamController::HideAfter(engine::Ref<engine::SceneObject> object, double seconds) {
  co_await engine::WaitForSeconds(seconds);
  if (object) object->SetActive(false);
}
