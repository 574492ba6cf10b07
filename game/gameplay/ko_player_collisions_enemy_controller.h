#pragma once
// On the hero rig's enemy part: a solid capsule where the hero stands and an early trigger box
// reaching about 3 units ahead. A solid contact with an enemy ("Enemy") is a strike
// (CollideWithEnemy); every physics step an enemy spends inside the early trigger swings the
// weapon (EarlyTriggerWithEnemy). Both go to the game controller, which ignores them outside play.
#include "engine/scene/component.h"

class KoPlayerCollisionsEnemyController : public engine::Component {
 protected:
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerStay(engine::Collider& other) override;
};
