#pragma once
// Spins its object in place every frame, about its own up axis (rotateFromY) or its own right
// axis, at smooth x 300 degrees per second of game time.
#include "engine/scene/component.h"

class QoRotateWheel : public engine::Component {
 public:
  float smooth = 1.f;        // 1 is 300 degrees per second
  bool rotateFromY = false;  // about the up axis; otherwise about the right axis

 protected:
  void OnUpdate() override;
};
