/*
 * Drives the hero rig through a level: it builds the hero model under the collision component's
 * object, then keeps the mover, animator, steering, cameras and alert text in step with each
 * state. Speed changes go through ChangePlayerSpeed(), which feeds both the mover and the
 * animator. The combo counter lives in the inventory manager and is shared: strikes raise it,
 * start and death zero it, and OnFixedUpdate() reads zero as the sign to fall back to plain
 * running. Timed effects run as coroutines beside the physics step, with remainingTime and
 * currentHeroHitTime as the counters that later calls refill instead of starting a second
 * countdown.
 */
#include "game/gameplay/ko_player_controller.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/engine.h"
#include "engine/platform/application/haptics.h"
#include "engine/platform/application/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/task/waits.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "game/economy/ko_balance.h"
#include "game/economy/ko_inventory_and_stats_manager.h"
#include "game/flow/ko_game_controller.h"
#include "game/flow/ko_game_sounds.h"
#include "game/flow/ko_timer.h"
#include "game/gameplay/ko_character.h"
#include "game/ui/ko_ui.h"

using KO::Scripts::KoInventoryAndStatsManager;
using KO::Scripts::Ui::KoUi;

namespace {

// The error line of a rig built without one of its cameras.
constexpr const char* kCameraMissing = "ошибка логики камера нул";

constexpr int kPlainPose = 0;
constexpr int kHitPose = 12;
constexpr float kSwingsPerSecond = 4.f;

// Ties the two constants together at compile time only; the psSystem list filled on the rig can
// still be shorter, so CollideWithEnemy() checks its size before playing an effect.
static_assert(KO::Scripts::KoBalance::kMaxComboSteps == KoPlayerController::kComboEffects,
              "each row of the combo table plays its own combo effect of the rig");

// Gives null when there is no UI or its alert text is unset, so callers test the pointer before
// use.
engine::Text* AlertText() {
  if (!KoUi::HasInstance()) return nullptr;
  return KoUi::Instance()->levelAlertText.Get();
}

}  // namespace

int KoPlayerController::CurrentHeroWeaponTypeAnimation() {
  static const int id = engine::Animator::StringToHash("WeaponType_int");
  return id;
}

int KoPlayerController::CurrentHeroMeleeOneHandedSpeedFAnimationVar() {
  static const int id = engine::Animator::StringToHash("Melee_OneHanded_Speed_f");
  return id;
}

int KoPlayerController::CurrentHeroRunSpeedAnimationVar() {
  static const int id = engine::Animator::StringToHash("Speed_f");
  return id;
}

// ---------------------------------------------------------------------------------------------
// Start-up and the physics step

void KoPlayerController::OnStart() {
  // Without a follow camera the noise reference stays empty, and Shake() then just waits without
  // effect.
  if (vmPlayerFollowCamera) _followCameraNoise = vmPlayerFollowCamera->GetComponent<engine::CameraNoise>();
  // Must come before the animator writes below and before Idle(), because this call is what fills
  // anim.
  SpawnHeroModel();
  if (anim) {
    anim->SetFloat(CurrentHeroMeleeOneHandedSpeedFAnimationVar(), kSwingsPerSecond);
    anim->SetInteger(CurrentHeroWeaponTypeAnimation(), kPlainPose);
  }
  // A new hero (a level's start, a restart, a continue) starts without a combo: the last one
  // ended with the run it belonged to, and its text must not come back at the next strike.
  KoInventoryAndStatsManager::Instance()->skeletonsKilledComboSequence = 0;
  // Leaves the mover in Idle, so OnFixedUpdate() does not start the run by itself; that takes a
  // call to Run().
  Idle();
  ClearAllNearPlayer().Forget();
}

// Tries the inventory's current hero first and falls back to the rig's own template when there is
// no hero, no asset or no loaded prefab. If that is missing too, anim stays empty and the guarded
// animator writes elsewhere are skipped.
void KoPlayerController::SpawnHeroModel() {
  if (!collisionsController) return;
  engine::Transform* body = &collisionsController->GetTransform();
  KoInventoryAndStatsManager* inventory = KoInventoryAndStatsManager::Instance();
  std::shared_ptr<const engine::Template> prefab;
  if (const auto* hero = inventory->GetPlayerCurrentHero(); hero && hero->Asset)
    prefab = hero->Asset->LoadPrefab();
  if (!prefab) prefab = fallbackHeroPrefab;
  if (!prefab) return;
  engine::SceneObject* model = engine::Instantiate(*prefab, body, false);
  currentHeroOnScene = model;
  anim = model->GetComponentInChildren<engine::Animator>(true);
  // A weapon is put in hand only when the model's root carries a KoCharacter; otherwise the hero
  // runs without one.
  if (auto* character = model->GetComponent<KoCharacter>()) {
    if (const auto* weapon = inventory->GetPlayerCurrentHeroWeapon(); weapon && weapon->Asset)
      if (auto weaponPrefab = weapon->Asset->LoadPrefab()) character->EquipRightHand(*weaponPrefab);
  }
}

void KoPlayerController::OnFixedUpdate() {
  if (!playerMove) return;
  if (engine::ParticleSystem* trail = psMoveParticle.Get()) {
    engine::SceneObject& trailObject = trail->GetSceneObject();
    // The trail follows the speed rather than the mover's state, so it stays on through corner
    // turns. SetActive is called only when the state has to change.
    if (playerMove->speed > 0.f) {
      if (!trailObject.ActiveSelf()) trailObject.SetActive(true);
    } else if (trailObject.ActiveSelf()) {
      trailObject.SetActive(false);
    }
  }
  // A run without a combo holds the base speed: this also ends the raised combo speeds as soon
  // as a missed enemy has reset the combo.
  if (playerMove->state == KoPlayerMove::State::Formward &&
      KoInventoryAndStatsManager::Instance()->skeletonsKilledComboSequence == 0)
    Run();
}

// Besides removing the model, emptying anim is the signal that makes a pending HitPose() stop at
// its next wake-up.
void KoPlayerController::OnDisable() {
  if (currentHeroOnScene) engine::Destroy(currentHeroOnScene.Get());
  currentHeroOnScene.Reset();
  anim.Reset();
}

engine::Task<void> KoPlayerController::ClearAllNearPlayer() {
  // A local copy of the reference lives in the coroutine, so nothing after the waits reads this
  // controller; the copy is tested again because the cleaner may be gone by then.
  engine::Ref<KoPlayerRespawnCleanerCollider> cleaner = respawnCleanerCollider;
  if (!cleaner) co_return;
  cleaner->GetSceneObject().SetActive(true);
  co_await engine::NextFixedStep();
  co_await engine::NextFixedStep();
  if (cleaner) cleaner->GetSceneObject().SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// States

void KoPlayerController::Idle() {
  if (playerMove) playerMove->state = KoPlayerMove::State::Idle;
  ChangePlayerSpeed(0.f);
  SetAnimInt(CurrentHeroWeaponTypeAnimation(), kPlainPose);
  if (playerTouch) playerTouch->isMoveAllowed = false;
  ClearAlert();
}

// OnFixedUpdate() repeats this on every physics step of a forward run without a combo, so each
// line here has to be harmless when repeated. Work meant to happen once per run does not belong
// here.
void KoPlayerController::Run() {
  if (anim) anim->SetBool("Death_b", false);
  if (playerMove) playerMove->state = KoPlayerMove::State::Formward;
  ChangePlayerSpeed(playerSpeed);
  SetAnimInt(CurrentHeroWeaponTypeAnimation(), kPlainPose);
  if (playerTouch) playerTouch->isMoveAllowed = true;
  ClearAlert();
}

void KoPlayerController::Die() {
  // Leaving Formward matters as much as the zero speed: the combo is cleared below, and a mover
  // still in Formward would make the next physics step call Run(), which lifts the fall and
  // restores the speed.
  if (playerMove) playerMove->state = KoPlayerMove::State::Idle;
  ChangePlayerSpeed(0.f);
  if (playerTouch) playerTouch->isMoveAllowed = false;
  if (anim) anim->SetBool("Death_b", true);
  if (vmPlayerDeathCamera) {
    vmPlayerDeathCamera->SetEnabled(true);
    vmPlayerDeathCamera->BringToFront();
  }
  KoInventoryAndStatsManager::Instance()->skeletonsKilledComboSequence = 0;  // the run's combo is lost
  ClearAlert();
  // loseCause is read here, so whoever knows the cause has to set it before calling Die().
  if (engine::Trace::Enabled()) engine::Trace::Write("run-end", {{"result", "lose"}, {"cause", loseCause}});
}

void KoPlayerController::ChangePlayerSpeed(float speed) {
  // Without a mover the animator is not updated either, so the two cannot drift apart here.
  if (!playerMove) return;
  playerMove->speed = speed;
  if (anim) anim->SetFloat(CurrentHeroRunSpeedAnimationVar(), playerMove->speed);
}

void KoPlayerController::SetAnimInt(int id, int value) {
  if (anim) anim->SetInteger(id, value);
}

void KoPlayerController::ClearAlert() {
  if (engine::Text* alert = AlertText(); alert && !alert->text.empty()) alert->text.clear();
}

// ---------------------------------------------------------------------------------------------
// Cameras

void KoPlayerController::IdleCamera() {
  if (vmPlayerDeathCamera) vmPlayerDeathCamera->SetEnabled(false);
  if (vmPlayerFollowCamera) {
    vmPlayerFollowCamera->SetEnabled(false);
  } else {
    // A missing follow camera is logged but does not stop the switch, while a missing idle camera
    // ends it below, before the light is touched.
    engine::Log::Error(kCameraMissing);
  }
  if (!vmPlayerIdleCamera) {
    engine::Log::Error(kCameraMissing);
    return;
  }
  vmPlayerIdleCamera->SetEnabled(true);
  vmPlayerIdleCamera->BringToFront();
  engine::Light* light = vmPlayerIdleCameraLight.Get();
  if (light == nullptr) return;
  light->SetEnabled(true);
  // The light's present intensity becomes the goal of the fade, so it has to be read before the
  // light is set to zero.
  const float target = light->intensity;
  light->intensity = 0.f;
  FadeInIdleLight(vmPlayerIdleCameraLight, target).Forget();
}

// The light is passed by value so that the coroutine owns its reference; if the light is destroyed
// during a wait, the loop ends.
engine::Task<void> KoPlayerController::FadeInIdleLight(engine::Ref<engine::Light> light, float target) {
  co_await engine::NextFrame();
  // A hundred steps of 10 ms of real time, so the fade runs on during a pause; it ends just
  // above the light's own intensity.
  while (light && light->intensity <= target) {
    light->intensity += target / 100.f;
    co_await engine::Delay(10, engine::DelayKind::Real);
  }
}

void KoPlayerController::FollowCamera() {
  if (vmPlayerDeathCamera) vmPlayerDeathCamera->SetEnabled(false);
  if (vmPlayerFollowCamera) {
    vmPlayerFollowCamera->SetEnabled(true);
    vmPlayerFollowCamera->BringToFront();
  } else {
    engine::Log::Error(kCameraMissing);
  }
  if (vmPlayerIdleCamera) vmPlayerIdleCamera->SetEnabled(false);
  if (vmPlayerIdleCameraLight) vmPlayerIdleCameraLight->SetEnabled(false);
}

engine::Routine KoPlayerController::Shake() {
  if (_followCameraNoise) {
    _followCameraNoise->frequencyGain = kShakeGain;
    _followCameraNoise->amplitudeGain = kShakeGain;
  }
  co_await engine::WaitForSeconds(kShakeSeconds);
  // Tested again because the camera noise can go away during the wait.
  if (_followCameraNoise) {
    _followCameraNoise->frequencyGain = 0.f;
    _followCameraNoise->amplitudeGain = 0.f;
  }
}

// ---------------------------------------------------------------------------------------------
// Boosts, barriers and enemies

void KoPlayerController::CollideWithBoost() {
  const float before = remainingTime;
  remainingTime += boostRiseTime;
  if (engine::Trace::Enabled())
    engine::Trace::Write("boost", {{"remaining", remainingTime}, {"started", before == 0.f}});
  // Only a count of exactly zero starts a routine. A pickup taken with 0.5 s left makes it 2.5 s
  // at the default boostRiseTime, and the running routine simply counts on.
  if (before == 0.f) StartRoutine(Boost());
}

engine::Routine KoPlayerController::Boost() {
  // The speed to return to may be a combo speed, not just playerSpeed.
  const float before = playerMove ? playerMove->speed : playerSpeed;
  ChangePlayerSpeed(boostSpeed);
  for (;;) {
    if (remainingTime > 0.f) {
      remainingTime -= engine::Time::fixedDeltaTime();
      // One physics step of game time.
      co_await engine::NextFixedStep();
      continue;
    }
    ChangePlayerSpeed(before);
    // The last subtraction can overshoot below zero, so the count is set to exactly 0, the value
    // CollideWithBoost() compares against when deciding to start the next boost.
    remainingTime = 0.f;
    co_return;
  }
}

// Touches only the pose; speed, mover state and combo stay as they are, since ending the run is
// the work of Die().
bool KoPlayerController::CollideWithBarrier() {
  SetAnimInt(CurrentHeroWeaponTypeAnimation(), kPlainPose);
  return true;
}

void KoPlayerController::EarlyTriggerWithEnemy(engine::SceneObject* /*enemy*/) {
  KoGameController* game = KoGameController::Existing();
  if (game != nullptr && game->CurrentState() == GameControllerState::PlayLevel) HitAnimation();
}

void KoPlayerController::HitAnimation() {
  const int before = currentHeroHitTime;
  // Every call refills the full time, even when a pose is already showing, which is how repeated
  // calls during an enemy's approach hold the swing.
  currentHeroHitTime = kHitPoseMs;
  if (before > 0) return;  // the running pose task goes on with the refilled time
  SetAnimInt(CurrentHeroWeaponTypeAnimation(), kHitPose);
  HitPose().Forget();
}

// Counts 250 ms down in steps of 50: 200, 150, 100, 50, 0, so the plain pose returns after the
// fifth wait. A refill when 100 is left puts the count back to 250 and gives five more waits.
engine::Task<void> KoPlayerController::HitPose() {
  for (;;) {
    co_await engine::Delay(kHitPoseStepMs);  // game time: the pose holds during a pause
    if (!anim) co_return;                    // the rig was disabled
    currentHeroHitTime -= kHitPoseStepMs;
    if (currentHeroHitTime > 0) continue;
    anim->SetInteger(CurrentHeroWeaponTypeAnimation(), kPlainPose);
    currentHeroHitTime = 0;
    co_return;
  }
}

void KoPlayerController::CollideWithEnemy(QoExplosiveItem* enemy) {
  // Keeps a further contact with the same dead enemy from adding to the combo, the kill count and
  // the gold again.
  if (enemy == nullptr || enemy->IsDestroyed() || enemy->IsDead()) return;
  if (heroAudioSource) heroAudioSource->Play();
  if (GetSceneObject().ActiveInHierarchy()) StartRoutine(Shake());

  KoInventoryAndStatsManager* inventory = KoInventoryAndStatsManager::Instance();
  inventory->numberOfSkeletonsKilled += 1;
  // The combo including this strike, so the first strike of a sequence gives 1; the table row, the
  // alert and the sound below all work from it.
  const int n = ++inventory->skeletonsKilledComboSequence;
  if (inventory->comboMax < n) inventory->comboMax = n;

  // The designer's combo table (content/data/balance.json): row i plays combo effect i.
  const KO::Scripts::KoBalance& balance = KO::Scripts::KoBalance::InUse();
  const std::size_t index = balance.ComboStepIndex(n);
  const KO::Scripts::KoComboStep& row = balance.combo[index];
  if (index < psSystem.size() && psSystem[index]) psSystem[index]->Play();
  // A row without a speed of its own falls back to playerSpeed.
  ChangePlayerSpeed(row.speed.value_or(playerSpeed));
  // The enemy is still read below for its loot range and its name, so this call must leave the
  // object readable.
  enemy->DestroyEnemyForce(row.force, row.torque);
  // The text counts the strikes after the first: the third in a row shows "Combo X2". A row
  // without an alert clears what the previous strike wrote.
  if (engine::Text* alert = AlertText()) alert->text = row.alert ? "Combo X" + std::to_string(n - 1) : "";
  if (row.bonusSeconds > 0.f && KOTimer::HasInstance()) KOTimer::Instance()->timer += row.bonusSeconds;
  if (engine::ParticleSystem* trail = psMoveParticle.Get();
      trail && row.trail != KO::Scripts::KoComboTrail::Keep) {
    const bool thin = row.trail == KO::Scripts::KoComboTrail::Thin;
    trail->rateOverTime = thin ? 10.f : 20.f;
    trail->simulationSpeed = thin ? 1.f : 2.f;
  }
  if (row.haptic) engine::Haptics::Impact(*row.haptic, false);

  const int gold = engine::Random::Range(enemy->lootNumberMin, enemy->lootNumberMax);
  KO::Scripts::KoInventoryAndStatsManager::AddSaturating(inventory->PlayerGold, gold);  // never wraps
  // The level's tally (the win panel) gets exactly what the purse got.
  if (KoGameController* game = KoGameController::Existing()) game->AddEnemyLootToTally(gold);
  if (engine::Trace::Enabled())
    engine::Trace::Write("strike", {{"enemy", enemy->GetSceneObject().Name()}, {"combo", n}, {"gold", gold}});

  HitAnimation();
  // The second argument is true when this strike landed on a different table row than the one
  // before. The n > 1 test comes first so that the first strike does not ask for the row of combo
  // 0.
  KoGameSounds::Strike(n, n > 1 && balance.ComboStepIndex(n - 1) != index);
}
