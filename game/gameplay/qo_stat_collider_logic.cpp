/*
 * Sorts what enters the trigger by tag, updates the shared inventory's miss counts and schedules
 * the object's removal.
 */
#include "game/gameplay/qo_stat_collider_logic.h"

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "game/economy/ko_inventory_and_stats_manager.h"
#include "game/flow/ko_game_sounds.h"

using KO::Scripts::KoInventoryAndStatsManager;

void QoStatColliderLogic::OnTriggerEnter(engine::Collider& other) {
  engine::SceneObject& object = other.GetSceneObject();
  const bool enemy = object.CompareTag("Enemy");
  // Objects with neither tag are left alone, neither counted nor destroyed.
  if (!enemy && !object.CompareTag("Kill")) return;
  KoInventoryAndStatsManager* inventory = KoInventoryAndStatsManager::Instance();
  if (enemy) {
    inventory->numberOfSkeletonsMissed += 1;
    // The combo ends; the hero drops back to its base speed at the next physics step.
    KoGameSounds::ComboLost(inventory->skeletonsKilledComboSequence);
    // Cleared only after ComboLost has been handed the length of the combo that ended; the other
    // way round it would be given 0.
    inventory->skeletonsKilledComboSequence = 0;
  } else {
    inventory->numberOfKillMissed += 1;
  }
  engine::Destroy(&object, 1.0);
}
