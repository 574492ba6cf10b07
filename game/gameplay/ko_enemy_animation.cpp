#include "game/gameplay/ko_enemy_animation.h"

#include "engine/anim/animator.h"
#include "engine/platform/application/random.h"

int KoEnemyAnimation::AnimationINT() {
  static const int id = engine::Animator::StringToHash("Animation_int");
  return id;
}

void KoEnemyAnimation::OnCreate() {
  // Ten idle motions, 0-9: the integer range leaves out its top.
  if (animator) animator->SetInteger(AnimationINT(), engine::Random::Range(0, 10));
}
