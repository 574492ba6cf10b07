#pragma once
// The hero rig's forward mover: carries its object along its own forward axis (+z) at `speed`,
// and turns it through a right-angle corner when it enters a corner trigger ("Road_Rotator"):
// the mover swings about the world axis `rotateAroundAxis` through the trigger's position (2.5
// units to the side of the centre line, so the turn is an arc of radius 2.5) at the same speed,
// until it has turned 90 degrees. The player controller writes `speed` and `state`; the game
// controller reads this object's world position when it respawns a hero where the last one
// stopped. The object also carries the rig's kinematic rigid body and a small trigger on the
// centre line, which is what meets the corner triggers.
//
// A trigger is only seen where the sensor overlaps it at a physics step, and a boosted hero
// covers more than a corner trigger's depth between two steps. So each forward move also tests
// the path it is about to cover: a corner trigger on it starts the turn where the path enters it,
// at any speed and frame length.
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class KoPlayerMove : public engine::Component {
 public:
  enum class State : std::int32_t { Idle = 0, Formward = 1, Rotate = 2 };

  // A turn covers speed x frame time of arc on a circle of radius 2.5: degrees = arc x 180 / this.
  static constexpr float kTurnArcPerHalfTurn = 7.853982f;  // 2.5 x pi, units

  float speed = 0.f;                            // units per second; 20 while running at base speed
  glm::vec3 rotateAroundAxis{0.f, 1.f, 0.f};    // world axis of corner turns; up turns right
  engine::Ref<engine::Transform> rotateAround;  // the corner trigger of the current or last turn
  State state = State::Idle;                    // Idle when created
  float startRotateAngle = 0.f;                 // degrees: heading at the start of the current turn
  float endRotateAngle = 0.f;                   // degrees: start + 90 (may reach 360 or more)
  // Height above the mover's origin at which its path is tested against corner triggers: the
  // rig's corner sensor sits there. Corner triggers span 0 to 3 above the track.
  float cornerSweepHeight = 1.f;  // units

  // Degrees turned since the current turn began.
  float TurnedDegrees() const { return _turned; }
  // Where a mover stands on the track: its place, its heading and its last (or unfinished) turn.
  struct Placement {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    engine::Ref<engine::Transform> corner;
    float startRotateAngle = 0.f, endRotateAngle = 0.f, turned = 0.f;  // degrees
  };
  Placement CurrentPlacement() const;
  // Puts this mover at `p`, so a hero respawned after a loss runs on along the track it fell on.
  // A turn left unfinished (dying stops the mover mid-turn) is completed here: the new hero
  // stands on the new centre line, facing along it, and that corner counts as its last turn.
  // The state is left as it is.
  void StandAt(const Placement& p);

 protected:
  void OnCreate() override { state = State::Idle; }
  // Idle: nothing. Formward: speed x smoothed frame time along the forward axis. Rotate: the turn
  // step. Any other value is std::out_of_range.
  void OnUpdate() override;
  // Corner detection.
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  // Moves `distance` units ahead, or up to the first corner trigger on the way and on into its
  // turn with what is left.
  void MoveForward(float distance);
  // Turns along the arc by `arc` units of its length; ends the turn at 90 degrees.
  void TurnStep(float arc);
  void FinishTurn();
  void BeginTurn(engine::Collider& trigger);

  float _turned = 0.f;
};
