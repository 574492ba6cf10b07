#include "game/gameplay/ko_player_controller.h"

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "game/economy/ko_inventory_and_stats_manager.h"
#include "game/flow/ko_game_controller.h"

using KO::Scripts::KoInventoryAndStatsManager;

namespace {
// The error line of a rig built without one of its cameras.
constexpr const char* kCameraMissing = "ошибка логики камера нул";
}  // namespace

void KoPlayerController::OnStart() { Idle(); }

void KoPlayerController::Idle() {
  if (playerMove) playerMove->state = KoPlayerMove::State::Idle;
  ChangePlayerSpeed(0.f);
  if (playerTouch) playerTouch->isMoveAllowed = false;
}

void KoPlayerController::Run() {
  if (playerMove) playerMove->state = KoPlayerMove::State::Formward;
  ChangePlayerSpeed(playerSpeed);
  if (playerTouch) playerTouch->isMoveAllowed = true;
}

void KoPlayerController::Die() {
  if (playerMove) playerMove->state = KoPlayerMove::State::Idle;
  ChangePlayerSpeed(0.f);
  if (playerTouch) playerTouch->isMoveAllowed = false;
}

void KoPlayerController::ChangePlayerSpeed(float speed) {
  if (playerMove) playerMove->speed = speed;
}

void KoPlayerController::IdleCamera() {
  if (vmPlayerFollowCamera) {
    vmPlayerFollowCamera->SetEnabled(false);
  } else {
    engine::Log::Error(kCameraMissing);
  }
  if (!vmPlayerIdleCamera) {
    engine::Log::Error(kCameraMissing);
    return;
  }
  vmPlayerIdleCamera->SetEnabled(true);
  vmPlayerIdleCamera->BringToFront();
  if (vmPlayerIdleCameraLight) vmPlayerIdleCameraLight->SetEnabled(true);
}

void KoPlayerController::FollowCamera() {
  if (vmPlayerFollowCamera) {
    vmPlayerFollowCamera->SetEnabled(true);
    vmPlayerFollowCamera->BringToFront();
  } else {
    engine::Log::Error(kCameraMissing);
  }
  if (vmPlayerIdleCamera) vmPlayerIdleCamera->SetEnabled(false);
  if (vmPlayerIdleCameraLight) vmPlayerIdleCameraLight->SetEnabled(false);
}

bool KoPlayerController::CollideWithBarrier() { return true; }

void KoPlayerController::CollideWithEnemy(QoExplosiveItem* enemy) {
  if (enemy == nullptr || enemy->IsDestroyed()) return;
  // The run's tally (shown on the win panel) and the player's purse get the same amount.
  const int gold = KoGameController::Instance()->AddEnemyLootToTally(enemy->lootNumberMin, enemy->lootNumberMax);
  if (auto* inventory = KoInventoryAndStatsManager::Instance())
    inventory->PlayerGold = inventory->PlayerGold.Value() + gold;
  // Off the track at once, so it is not met again before it goes at the end of the frame.
  engine::SceneObject& body = enemy->GetSceneObject();
  body.SetActive(false);
  engine::Destroy(&body);
}

void KoPlayerController::EarlyTriggerWithEnemy(engine::SceneObject* /*enemy*/) {}
