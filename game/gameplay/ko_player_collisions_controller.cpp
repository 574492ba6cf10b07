#include "game/gameplay/ko_player_collisions_controller.h"

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/scene/scene_object.h"
#include "game/flow/ko_game_controller.h"
#include "game/ui/ko_on_boarding.h"

void KoPlayerCollisionsController::OnTriggerEnter(engine::Collider& other) { HandleContact(other.GetSceneObject()); }

void KoPlayerCollisionsController::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.collider) HandleContact(collision.collider->GetSceneObject());
}

void KoPlayerCollisionsController::HandleContact(engine::SceneObject& other) {
  KoGameController* game = KoGameController::Instance();
  if (game == nullptr) return;
  if (other.CompareTag("Barriere")) {
    // A barrier is met once: it stops colliding now and goes a second later, so a hero respawned
    // on the spot does not meet it again.
    for (engine::Collider* c : other.GetComponents<engine::Collider>()) c->SetEnabled(false);
    engine::Destroy(&other, 1.0);
    if (game->CollideWithBarrier() && game->Lose()) engine::Log::Info("collide with barrier " + other.Name());
    return;
  }
  if (other.CompareTag("Win")) {
    game->CollideWithWin(&other);
    return;
  }
  if (other.CompareTag("onboarding")) {
    if (auto* marker = other.GetComponent<KoOnBoarding>()) {
      for (const auto& shown : {marker->textUI, marker->continueCanvas, marker->mage})
        if (shown) shown->SetActive(true);
    }
    game->OnBoardByUser();
    return;
  }
  if (other.CompareTag("Enemy")) game->CollideWithEnemy(&other);
}
