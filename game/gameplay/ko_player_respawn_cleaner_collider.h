#pragma once
// A volume in front of and around a freshly spawned hero (8 wide, 4 tall, 6 deep), active only for
// the two physics steps after the spawn: barriers ("Barriere") and enemies ("Enemy") that touch it
// are removed, so a hero continued on the spot does not stand inside an obstacle.
#include "engine/scene/component.h"

class KoPlayerRespawnCleanerCollider : public engine::Component {
 protected:
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;

 private:
  static void Clear(engine::SceneObject& other);
};
