#pragma once
// The hero rig's forward mover: carries its object along its own forward axis (+z) at `speed`,
// and turns it through a right-angle corner when it enters a corner trigger ("Road_Rotator"):
// the mover swings about the world axis `rotateAroundAxis` through the trigger's position (2.5
// units to the side of the centre line, so the turn is an arc of radius 2.5) at the same speed,
// until it has turned 90 degrees. The player controller writes `speed` and `state`; the game
// controller reads this object's world position when it respawns a hero where the last one
// stopped. The object also carries the rig's kinematic rigid body and a small trigger on the
// centre line, which is what meets the corner triggers.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class KoPlayerMove : public engine::Component {
 public:
  enum class State : std::int32_t { Idle = 0, Formward = 1, Rotate = 2 };

  // A turn covers speed x frame time of arc on a circle of radius 2.5: degrees = arc x 180 / this.
  static constexpr float kTurnArcPerHalfTurn = 7.853982f;  // 2.5 x pi, units

  float speed = 0.f;                        // units per second; 20 while running at base speed
  glm::vec3 rotateAroundAxis{0.f, 1.f, 0.f};  // world axis of corner turns; up turns right
  engine::Ref<engine::Transform> rotateAround;  // the corner trigger of the current or last turn
  State state = State::Idle;                // Idle when created
  float startRotateAngle = 0.f;             // degrees: heading at the start of the current turn
  float endRotateAngle = 0.f;               // degrees: start + 90 (may reach 360 or more)

  // Degrees turned since the current turn began.
  float TurnedDegrees() const { return _turned; }

 protected:
  void OnCreate() override { state = State::Idle; }
  // Idle: nothing. Formward: speed x smoothed frame time along the forward axis. Rotate: the turn
  // step. Any other value is std::out_of_range.
  void OnUpdate() override;
  // Corner detection.
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void TurnStep();

  float _turned = 0.f;
};
