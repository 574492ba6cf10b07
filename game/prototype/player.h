#pragma once
// On the prototype hero's model: the "Finish" ends the level as won (the camera holder may turn,
// the model dances, the older hero stops, the level manager banks the score and moves the level
// number on). jump() stumbles for a moment.
#include "engine/anim/animator.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

class player : public engine::Component {
 public:
  engine::Ref<engine::Animator> anim;  // the model's animator ("Dance", "Fall")

  void jump();

  static constexpr double kFallSeconds = 0.3;

 protected:
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Finish();
  engine::Routine FallFor(double seconds);
};
