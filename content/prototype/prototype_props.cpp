/*
 * Four independent scripts tie level objects to the game manager, the finish and the camera
 * holder. They read the counter and camera state afresh on each call, so nothing has to notify
 * them of changes. A missing manager, component or view just skips the work that needs it.
 */
#include "content/prototype/prototype_props.h"

#include <algorithm>

#include "engine/camera/virtual_camera.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/gameplay/qo_win.h"
#include "game/prototype/cam_controller.h"
#include "game/prototype/game_manager.h"

namespace content::prototype {

void ProtoCoinScore::OnTriggerEnter(engine::Collider& other) {
  if (_taken || !other.CompareTag("Player")) return;
  // Set before the manager lookup, so a coin touched again, or touched with no manager present,
  // never scores later.
  _taken = true;
  if (GameManager* manager = GameManager::Instance()) {
    manager->increementMoney();
    manager->addScore(GetTransform().Position() + glm::vec3(0.f, 1.f, 0.f));
  }
}

void ProtoFloatUp::OnUpdate() {
  const float dt = engine::Time::deltaTime();
  _age += dt;
  // With the defaults the popup climbs 140 / 0.8 = 175 units a second, and at 0.4 s its alpha is
  // 0.5.
  if (auto* rect = GetComponent<engine::RectTransform>())
    rect->SetAnchoredPosition(rect->AnchoredPosition() + glm::vec2(0.f, rise * dt / std::max(seconds, 0.01f)));
  if (auto* group = GetComponent<engine::CanvasGroup>()) group->alpha = std::clamp(1.f - _age / seconds, 0.f, 1.f);
  if (_age >= seconds) engine::Destroy(&GetSceneObject());
}

void ProtoExplosivesText::OnUpdate() {
  auto* text = GetComponent<engine::Text>();
  if (text == nullptr || !GameManager::HasInstance()) return;
  const int carried = GameManager::Instance()->explosiveAmount;
  const QoWin* finish = engine::FindFirstObjectOfType<QoWin>(true);
  // The finish wants more than its winCondition.
  text->text = finish ? std::to_string(carried) + " / " + std::to_string(finish->winCondition + 1)
                      : std::to_string(carried);
}

void ProtoCameraStates::OnLateUpdate() {
  // Without a holder the state counts as not Game, so the idle view gets 20.
  const CamController* holder = GetComponent<CamController>();
  const bool game = holder && holder->camState == CameraState::Game;
  if (gameView) gameView->priority = game ? 20 : 5;
  if (idleView) idleView->priority = game ? 5 : 20;
}

}  // namespace content::prototype
