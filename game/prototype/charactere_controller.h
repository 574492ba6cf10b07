#pragma once
// The older prototype hero: runs while dragged (see prototype_runner.h), spends explosives on
// barriers, and throws its bag at the finish. The level manager stops it and shows its loss panel
// once more explosives were spent than collected.
//
// Contacts: "Barriere" writes "Barrier", removes the barrier with a blast at the first contact
// point, takes the barrier's QoExplosiveItem.numberOfExplsoivesToBombard from the level manager's
// explosives and punches ("Blow", unless already punching). Trigger entries as in
// prototype_runner.h.
#include "core/singletons/vexa_singleton.h"
#include "game/prototype/prototype_runner.h"

class CharactereController : public VexaSingleton<CharactereController>, public proto_runner::RunnerCore {
 public:
  // Shared by every instance of this class: `stop` at start, `playing` after gameStart().
  static inline gameState state = gameState::stop;

  // Adds `value` to the speed and sets it back to 12 two seconds later.
  void changeSpped(float value) { ChangeSpeed(*this, value); }
  void resetSpeed() { ResetSpeed(); }
  // Turns the hero's box collider off for half a second.
  void boxCollider() { BoxColliderOff(*this); }

 protected:
  void OnStart() override;  // calls the base version
  void OnUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;
};
