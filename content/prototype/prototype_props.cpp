/*
 * Each script looks up its partners inside the engine callback that needs them, and does without
 * one that is absent. Coins report to the level manager, popups animate and remove themselves, and
 * the label and camera scripts pass on what the finish or the camera holder says.
 */
#include "content/prototype/prototype_props.h"

#include <algorithm>
#include <string>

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
#include "game/prototype/ko_player_camera_controller.h"

namespace content::prototype {

void ProtoCoinScore::OnTriggerEnter(engine::Collider& other) {
  if (_taken || !other.CompareTag("Player")) return;
  // Set before the manager is looked up. This method leaves the coin in the scene, so a later
  // touch must find it already taken.
  _taken = true;
  if (GameManager* manager = GameManager::Instance()) {
    manager->increementMoney();
    manager->addScore(GetTransform().Position() + glm::vec3(0.f, 1.f, 0.f));
  }
}

void ProtoFloatUp::OnUpdate() {
  const float dt = engine::Time::deltaTime();
  _age += dt;
  // With the defaults, 140 units over 0.8 seconds, the popup is 70 units up and half faded after
  // 0.4 seconds.
  if (auto* rect = GetComponent<engine::RectTransform>())
    rect->SetAnchoredPosition(rect->AnchoredPosition() +
                              glm::vec2(0.f, rise * dt / std::max(seconds, 0.01f)));
  if (auto* group = GetComponent<engine::CanvasGroup>())
    group->alpha = std::clamp(1.f - _age / seconds, 0.f, 1.f);
  if (_age >= seconds) engine::Destroy(&GetSceneObject());
}

void ProtoExplosivesNeeded::OnUpdate() {
  auto* text = GetComponent<engine::Text>();
  if (text == nullptr) return;
  const QoWin* finish = engine::FindFirstObjectOfType<QoWin>(true);
  // The finish wants more than its winCondition.
  text->text = finish ? "/ " + std::to_string(finish->winCondition + 1) : std::string();
}

void ProtoCameraStates::OnLateUpdate() {
  const CamController* holder = GetComponent<CamController>();
  auto* switcher = GetComponent<KoPlayerCameraController>();
  // An empty _wanted differs from every state, so the first one is passed on too.
  if (holder == nullptr || switcher == nullptr || _wanted == holder->camState) return;
  _wanted = holder->camState;
  switcher->SetCamState(*_wanted);
}

}  // namespace content::prototype
