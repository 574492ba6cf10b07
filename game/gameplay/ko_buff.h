#pragma once
// A boost pickup on the track (tag "SpeedUp"): the seconds of shield it gives. The boost of
// speed itself is the player controller's (boostRiseTime per pickup).
#include "engine/scene/component.h"

class KoBuff : public engine::Component {
 public:
  float buffTime = 2.f;  // seconds of shield, game time; typical 2 to 4
};
