#pragma once
// On the hero's body (the object the hero model stands under): turns the body's contacts with
// level objects into reports to the game controller, by the other object's tag. It decides
// nothing itself: losing and winning are the game controller's.
//
//   "Barriere"    CollideWithBarrier(), then Lose() when that says the barrier was taken
//   "Win"         CollideWithWin(finish)
//   "onboarding"  shows the marker's hint text, continue button and mage, then OnBoardByUser()
//   "Enemy"       CollideWithEnemy(enemy)
//
// The body's collider is a trigger, so level objects are met as trigger entries; solid contacts
// are handled the same way.
#include "engine/scene/component.h"

namespace engine {
class SceneObject;
}

class KoPlayerCollisionsController : public engine::Component {
 public:
  // One new contact with `other` (the level object's scene object).
  void HandleContact(engine::SceneObject& other);

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;
};
