#pragma once
// On every enemy: when it first becomes active it picks one of the ten idle motions at random, so
// a row of skeletons does not move as one.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class Animator;
}

class KoEnemyAnimation : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;  // the enemy figure's animator

  // The animator parameter id of "Animation_int", computed once.
  static int AnimationINT();

 protected:
  // Writes a random integer 0-9 (both included) to "Animation_int".
  void OnCreate() override;
};
