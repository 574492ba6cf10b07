#pragma once
// The hero rig's forward mover: carries its object along its own forward axis (+z) at `speed`.
// The player controller writes `speed` and `state`; the game controller reads this object's world
// position when it respawns a hero where the last one stopped. The object also carries the rig's
// kinematic rigid body, so the colliders below it meet the level's objects.
#include <cstdint>

#include "engine/scene/component.h"

class KoPlayerMove : public engine::Component {
 public:
  enum class State : std::int32_t { Idle = 0, Formward = 1, Rotate = 2 };

  float speed = 0.f;           // units per second; 20 while running at base speed
  State state = State::Idle;   // Idle when created

 protected:
  void OnCreate() override { state = State::Idle; }
  // Idle: nothing. Formward: speed x frame time along the object's forward axis. Rotate (corner
  // turns) is not built yet and behaves as Idle. Any other value is std::out_of_range.
  void OnUpdate() override;
};
