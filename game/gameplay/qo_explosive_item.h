#pragma once
// An enemy the hero can strike down. For now it holds what a strike pays; the intact and broken
// models and the shattering come with the enemy figures.
#include "engine/scene/component.h"

class QoExplosiveItem : public engine::Component {
 public:
  // Gold paid when struck: a random integer from lootNumberMin (inclusive) to lootNumberMax
  // (exclusive; lootNumberMin when the range is empty). Typical 3 to 7.
  int lootNumberMin = 0;
  int lootNumberMax = 0;
};
