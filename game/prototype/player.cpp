/*
 * Ends the level when the model meets the finish, by solid contact or trigger, and plays a timed
 * stumble on request.
 */
#include "game/prototype/player.h"

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/scene/scene_object.h"
#include "engine/task/waits.h"
#include "game/prototype/cam_controller.h"
#include "game/prototype/charactere_controller.h"
#include "game/prototype/game_manager.h"

void player::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.collider && collision.collider->CompareTag("Finish")) Finish();
}

void player::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("Finish")) Finish();
}

void player::Finish() {
  if (CamController* cam = CamController::Instance()) cam->startTurning();
  if (anim) anim->SetBool("Dance", true);
  CharactereController::state = gameState::stop;
  if (GameManager* manager = GameManager::Instance()) {
    manager->gameWin();
    // This only raises the stored level number; the current scene stays until next or loadscene
    // loads another.
    manager->addLevel();
  }
}

void player::jump() {
  StartRoutine(FallFor(kFallSeconds));
}

engine::Routine player::FallFor(double seconds) {
  if (anim) anim->SetBool("Fall", true);
  co_await engine::WaitForSeconds(seconds);
  // ProtoAnimStates polls this flag every frame and leaves its fall state once it reads false.
  if (anim) anim->SetBool("Fall", false);
}
