/*
 * Runs the level from start to win or loss and carries the level number and total score from scene
 * to scene through the prefs store. OnStart reads both; gameWin writes the score, addLevel the
 * number, and loadscene turns the number into a scene name. So addLevel has to run before next, or
 * the same level loads again. Meanwhile OnUpdate watches the explosives and stops the older hero
 * once they go below zero.
 */
#include "game/prototype/game_manager.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/save/prefs_store.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/task/waits.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/prototype/charactere_controller.h"
#include "game/prototype/qo_vorrin_character_controller.h"

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void GameManager::OnStart() {
  VexaSingleton::OnStart();
  if (sceneIndex)
    sceneIndex->text = "Level : " + std::to_string(engine::PrefsStore::GetInt(kCurrentLevelKey, 0));
  oldScore = engine::PrefsStore::GetInt(kCurrentScoreKey, 0);
}

void GameManager::OnUpdate() {
  if (explosiveAmount >= 0) return;
  // More explosives spent on barriers than collected: the older hero stops and shows its loss.
  if (auto* hero = engine::FindFirstObjectOfType<CharactereController>()) {
    // Written every frame while the amount is below zero, because changeSpped sets the speed back
    // to 12 two seconds later and would undo a single write.
    hero->speed = 0.f;
    if (hero->LossUI && !hero->LossUI->ActiveSelf()) hero->LossUI->SetActive(true);
  }
}

void GameManager::gameStart() {
  engine::Log::Info("START GAME");
  // Each hero class has its own static state, so both are set, whichever hero the level holds.
  CharactereController::state = gameState::playing;
  QoVorrinCharacterController::state = gameState::playing;
  if (auto* hero = engine::FindFirstObjectOfType<CharactereController>(); hero && hero->anim)
    hero->anim->SetTrigger("Run");
  if (auto* hero = engine::FindFirstObjectOfType<QoVorrinCharacterController>(); hero && hero->anim)
    hero->anim->SetTrigger("Run");
  SetActive(idlePanel, false);
}

void GameManager::gameloose() {
  SetActive(ingame, false);
  StartRoutine(ShowAfter(loosePanel, true, kLoosePanelDelaySeconds));
}

void GameManager::gameWin() {
  // With 100 stored and three coins at 5 each, 115 is saved.
  oldScore += currentScore;
  engine::PrefsStore::SetInt(kCurrentScoreKey, oldScore);
  SetActive(winPanel, true);
}

void GameManager::next() {
  loadscene();
}

void GameManager::loadscene() {
  // The limit looks at the active scene's build index, not at the stored number: from index 30 the
  // stored level may still load, from 31 the game starts over.
  const engine::Scene active = engine::Scenes::GetActive();
  const int level = engine::PrefsStore::GetInt(kCurrentLevelKey, 0);
  const std::string name = std::to_string(level);
  // A level number without a scene (past the levels this build has) starts over as well, rather
  // than waiting for a load that never completes.
  if (active.BuildIndex() <= kLastLevelBuildIndex && engine::Engine::Current().HasScene(name)) {
    engine::Scenes::LoadAsync(name, engine::LoadMode::Single);
    return;
  }
  // The stored number goes back too, so that the label and later addLevel calls count from 0
  // again.
  engine::PrefsStore::SetInt(kCurrentLevelKey, 0);
  engine::Scenes::LoadAsync(kFirstLevelScene, engine::LoadMode::Single);
}

void GameManager::retry() {
  // Reloads by build index, so a level number already raised by addLevel does not matter.
  engine::Engine::Current().LoadSceneAsync(engine::Scenes::GetActive().BuildIndex(),
                                           engine::LoadMode::Single);
}

void GameManager::addScore(glm::vec3 position) {
  if (!scorepopup) return;
  engine::Camera* camera = engine::Camera::Main();
  const glm::vec3 screen = camera ? camera->WorldToScreenPoint(position) : glm::vec3(0.f);
  engine::SceneObject* popup = engine::Instantiate(*scorepopup, &GetTransform(), false);
  popup->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  // UI elements are placed by their rectangles: pin the popup's pivot to that screen point.
  if (auto* rect = popup->GetComponent<engine::RectTransform>()) {
    const engine::Canvas* canvas = rect->RootCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.f;
    const glm::vec2 size = rect->SizeDelta();
    rect->SetAnchors({0.f, 0.f}, {0.f, 0.f});
    rect->SetSizeDelta(size);
    // With both anchors in the corner, the position counts from the bottom left in canvas units,
    // so pixels are divided by the canvas scale: x 540 at scale 1.5 gives 360.
    rect->SetAnchoredPosition(glm::vec2(screen) / (scale > 0.f ? scale : 1.f));
  } else {
    popup->GetTransform().SetPosition(screen);
  }
}

void GameManager::addLevel() {
  engine::PrefsStore::SetInt(kCurrentLevelKey, engine::PrefsStore::GetInt(kCurrentLevelKey, 0) + 1);
}

void GameManager::goShopping() {
  SetActive(shopMessage, true);
  StartRoutine(ShowAfter(shopMessage, false, kShopMessageSeconds));
}

void GameManager::increementMoney() {
  currentScore += kCoinScore;
  if (scoreText) scoreText->text = std::to_string(currentScore);
}

engine::Routine GameManager::ShowAfter(engine::Ref<engine::SceneObject> object, bool active, double seconds) {
  co_await engine::WaitForSeconds(seconds);
  SetActive(object, active);
}
