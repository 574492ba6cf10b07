/*
 * Passes the hero's frames, collisions and trigger entries to RunnerCore and adds the streak tint
 * and enemy kills. An enemy contact raises the streak in the inventory, and OnUpdate reads it back
 * on later frames to colour the material. The finish routines receive the address of the static
 * state and write it seconds later.
 */
#include "game/prototype/qo_vorrin_character_controller.h"

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game/economy/ko_inventory_and_stats_manager.h"

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kRed{1, 0, 0, 1};

engine::Color Lerp(const engine::Color& a, const engine::Color& b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

engine::Color QoVorrinCharacterController::StreakTint(int streak, float frameSeconds, engine::Color current) {
  // At 60 frames a second the blend is about 0.033, so a streak of 7 gives roughly (0.97, 1,
  // 0.97). Frames of 0.5 s or longer reach the second colour.
  const float blend = 2.f * frameSeconds;
  if (streak < 0) return current;
  if (streak <= 4) return kWhite;
  if (streak <= 10) return Lerp(kWhite, kGreen, blend);
  if (streak <= 15) return Lerp(kBlue, kGreen, blend);
  return Lerp(kRed, kWhite, blend);
}

void QoVorrinCharacterController::OnStart() {
  VexaSingleton::OnStart();
  StartRun(*this);
  // The state is static and outlives any one hero, so a value left by an earlier run has to be
  // cleared here.
  state = gameState::stop;
}

void QoVorrinCharacterController::OnUpdate() {
  // The streak is read from the inventory only when one runs (the prototype scenes have none
  // unless placed there); without it the tint stays.
  if (mat && KO::Scripts::KoInventoryAndStatsManager::HasInstance()) {
    const int streak = KO::Scripts::KoInventoryAndStatsManager::Instance()->skeletonsKilledComboSequence;
    mat->SetBaseColor(StreakTint(streak, engine::Time::deltaTime(), mat->BaseColor()));
  }
  TurnAndDrag(*this, state);
}

void QoVorrinCharacterController::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.collider == nullptr) return;
  engine::SceneObject& other = collision.collider->GetSceneObject();
  // A collision without contact points places the blast at the other object's own position.
  const glm::vec3 point =
      collision.contacts.empty() ? other.GetTransform().Position() : collision.contacts[0].point;
  if (other.CompareTag("Enemy")) {
    engine::Destroy(&other);
    proto_runner::SpawnEffect(Explosion, point, kExplosionLifeSeconds);
    if (auto* stats = KO::Scripts::KoInventoryAndStatsManager::Instance()) {
      stats->numberOfSkeletonsKilled += 1;
      stats->skeletonsKilledComboSequence += 1;
      if (stats->skeletonsKilledComboSequence > stats->comboMax)
        stats->comboMax = stats->skeletonsKilledComboSequence;
    }
    if (particleSystem) particleSystem->Play();
    // Unlike the barrier case, each enemy fires the punch even while one is playing.
    if (anim) anim->SetTrigger("Blow");
    if (audioSource) audioSource->Play();
  } else if (other.CompareTag("Barriere")) {
    BlowUpBarrier(other, point);
    FireBlowUnlessBlowing();
  } else if (other.CompareTag("Kill")) {
    speed = 0.f;
    if (LossUI) LossUI->SetActive(true);
    state = gameState::stop;
  }
}

void QoVorrinCharacterController::OnTriggerEnter(engine::Collider& other) {
  SharedTrigger(*this, other, &state);
}
