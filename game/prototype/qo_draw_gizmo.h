#pragma once
// An editor aid: a small yellow sphere (radius 0.05 units) drawn at the object's position while
// it is selected in an editor, to find empty marker objects (turn targets, spawn points). This
// engine has no editor, so in the game it does nothing.
#include "engine/scene/component.h"

class QoDrawGizmo : public engine::Component {
 public:
  static constexpr float kRadius = 0.05f;  // units
  // What an editor would call while the object is selected; draws nothing without one.
  void OnDrawGizmosSelected() {}
};
