#pragma once
// An area blast, set off once when its object first becomes active: every rigid body whose
// collider lies within `radius` is pushed away with a random strength, reach and lift. The
// colliders are taken nearest first, and the blast stops at the first one of the hero ("Player"):
// that one and everything beyond it are spared.
#include "engine/scene/component.h"

class QoExplosion : public engine::Component {
 public:
  int minPower = 300, maxPower = 500;      // newtons, min inclusive, max exclusive
  float radius = 5.f;                      // units searched around the blast
  float minRadius = 4.f, maxRadius = 6.f;  // units the push reaches, both inclusive
  int minUp = 0, maxUp = 2;                // units of lift (upward modifier), min inclusive, max exclusive

 protected:
  void OnStart() override;
};
