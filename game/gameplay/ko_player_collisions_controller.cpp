/*
 * Sorts what the hero's body touches by tag and carries out the result; trigger and solid contacts
 * share one path through HandleContact. A boost starts the Shield routine, which holds
 * shieldActive true for its seconds, and MeetBarrier reads that flag to choose between shattering
 * the barrier and asking the game controller for a loss. The finish and the onboarding marker are
 * passed on to the controller, which owns the game state.
 */
#include "game/gameplay/ko_player_collisions_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/application/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/task/waits.h"
#include "game/flow/ko_game_controller.h"
#include "game/gameplay/ko_barrier.h"
#include "game/gameplay/ko_buff.h"
#include "game/gameplay/ko_player_controller.h"
#include "game/ui/ko_on_boarding.h"

void KoPlayerCollisionsController::OnTriggerEnter(engine::Collider& other) {
  HandleContact(other.GetSceneObject());
}

void KoPlayerCollisionsController::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.collider) HandleContact(collision.collider->GetSceneObject());
}

void KoPlayerCollisionsController::HandleContact(engine::SceneObject& other) {
  if (other.CompareTag("Barriere")) {
    MeetBarrier(other);
    return;
  }
  if (other.CompareTag("SpeedUp")) {
    MeetBoost(other);
    return;
  }
  KoGameController* game = KoGameController::Existing();
  if (other.CompareTag("Win")) {
    if (game == nullptr) return;
    // Read before CollideWithWin so that a state change made there cannot hide that the run was in
    // play. The sound and the trace belong only to a finish reached during play.
    const bool playing = game->CurrentState() == GameControllerState::PlayLevel;
    game->CollideWithWin(&other);
    if (!playing) return;
    if (winSound) winSound->Play();
    if (engine::Trace::Enabled()) engine::Trace::Write("run-end", {{"result", "win"}, {"cause", "finish"}});
    return;
  }
  if (other.CompareTag("onboarding")) {
    if (auto* marker = other.GetComponent<KoOnBoarding>()) {
      for (const auto& shown : {marker->textUI, marker->continueCanvas, marker->mage})
        if (shown) shown->SetActive(true);
    }
    if (game) game->OnBoardByUser();
  }
}

void KoPlayerCollisionsController::MeetBarrier(engine::SceneObject& barrier) {
  // A barrier is met once: it stops colliding now and goes a second later, so a hero respawned
  // on the spot does not meet it again.
  for (engine::Collider* c : barrier.GetComponents<engine::Collider>()) c->SetEnabled(false);
  engine::Destroy(&barrier, 1.0);
  // A barrier does not use up the shield: it shatters each one met until its time runs out.
  if (shieldActive) {
    if (auto* parts = barrier.GetComponent<KoBarrier>()) {
      if (parts->mainObject) parts->mainObject->SetActive(false);
      if (engine::SceneObject* shattered = parts->shatterObject.Get()) {
        shattered->SetActive(true);
        for (engine::Transform* child : shattered->GetTransform().Children()) {
          // Each axis gets its own random push between minus and plus kShatterImpulse, so the
          // pieces scatter in different directions. A child without a rigid body is left where it
          // is.
          glm::vec3 push;
          push.x = engine::Random::Range(-kShatterImpulse, kShatterImpulse);
          push.y = engine::Random::Range(-kShatterImpulse, kShatterImpulse);
          push.z = engine::Random::Range(-kShatterImpulse, kShatterImpulse);
          if (auto* body = child->GetSceneObject().GetComponent<engine::RigidBody>())
            body->AddForce(push, engine::ForceMode::Impulse);
        }
      }
    }
    // The source sits on the barrier itself, so the sound has only the second before the barrier
    // is destroyed to play.
    if (auto* sound = barrier.GetComponent<engine::AudioSource>()) sound->Play();
    if (engine::Trace::Enabled())
      engine::Trace::Write("barrier", {{"barrier", barrier.Name()}, {"fatal", false}, {"shielded", true}});
    return;
  }
  if (barrierHitSound) barrierHitSound->Play();
  KoGameController* game = KoGameController::Existing();
  if (game == nullptr) return;
  bool fatal = false;
  // Two answers are needed for a fatal hit: CollideWithBarrier must let the hit count, and Lose
  // must then report that the run was lost. Otherwise the hit is traced as not fatal.
  if (game->CollideWithBarrier()) {
    KoPlayerController* hero = game->InGamePlayerController();
    // The cause is "barrier" only for the length of the Lose call. KOTimer calls Lose without
    // naming a cause, so "timer" has to be back in place before the countdown can end a run.
    if (hero) hero->loseCause = "barrier";
    fatal = game->Lose();
    if (hero) hero->loseCause = "timer";
    if (fatal) engine::Log::Info("collide with barrier " + barrier.Name());
  }
  if (engine::Trace::Enabled())
    engine::Trace::Write("barrier", {{"barrier", barrier.Name()}, {"fatal", fatal}, {"shielded", false}});
}

void KoPlayerCollisionsController::MeetBoost(engine::SceneObject& pickup) {
  // A pickup without a KoBuff still gives 2 seconds of shield.
  float buffTime = 2.f;
  if (auto* buff = pickup.GetComponent<KoBuff>()) buffTime = buff->buffTime;
  engine::Destroy(&pickup);
  // Off the track at once, so its trigger is not met again before it goes.
  pickup.SetActive(false);
  if (pickupSound) pickupSound->Play();
  // A new pickup restarts the shield instead of adding to it: 3 seconds taken with 1 second left
  // give 3 seconds, not 4. Stopping the old routine also keeps its ending from dropping the new
  // shield early.
  if (buffRoutine.IsRunning()) StopRoutine(buffRoutine);
  buffRoutine = StartRoutine(Shield(buffTime));
}

// Gives the hero the speed boost, raises the shield, waits, then lowers it. The boost is asked for
// on every pickup, even when a shield is already up.
engine::Routine KoPlayerCollisionsController::Shield(float buffTime) {
  if (KoGameController* game = KoGameController::Existing())
    if (KoPlayerController* hero = game->InGamePlayerController()) hero->CollideWithBoost();
  shieldActive = true;
  if (shieldEffect) {
    shieldEffect->GetSceneObject().SetActive(true);
    shieldEffect->Play();
  }
  if (engine::Trace::Enabled()) engine::Trace::Write("shield", {{"seconds", buffTime}});
  co_await engine::WaitForSeconds(buffTime);
  // Reached only if no later pickup stopped this routine during the wait, so it never lowers a
  // newer shield.
  shieldActive = false;
  if (shieldEffect) shieldEffect->GetSceneObject().SetActive(false);
  // Forgets the routine that is now ending, so the next pickup finds nothing to stop.
  buffRoutine = engine::RoutineHandle{};
}
