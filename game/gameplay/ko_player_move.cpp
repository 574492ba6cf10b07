#include "game/gameplay/ko_player_move.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

void KoPlayerMove::OnUpdate() {
  switch (state) {
    case State::Idle:
      return;
    case State::Formward:
      MoveForward(speed * engine::Time::smoothDeltaTime());
      return;
    case State::Rotate:
      TurnStep(speed * engine::Time::deltaTime());
      return;
  }
  throw std::out_of_range("KoPlayerMove.state holds " + std::to_string(static_cast<int>(state)) +
                          ", which is not a movement state");
}

void KoPlayerMove::MoveForward(float distance) {
  engine::Transform& t = GetTransform();
  if (distance > 0.f) {
    // The sweep: the nearest corner trigger ahead within this move, other than the last turn's.
    // A ray that starts inside a trigger does not meet it, so the corner the sensor stands in is
    // left to the trigger notification.
    const glm::vec3 origin = t.Position() + t.Up() * cornerSweepHeight;
    const engine::Transform* last = rotateAround.Get();
    const auto corner = [last](const engine::Collider& c) {
      return c.CompareTag("Road_Rotator") && &c.GetTransform() != last;
    };
    if (const auto hit = engine::Physics::RaycastFirst(origin, t.Forward(), distance, corner)) {
      t.Translate({0.f, 0.f, hit->distance}, engine::Space::Self);
      BeginTurn(*hit->collider);
      TurnStep(distance - hit->distance);
      return;
    }
  }
  t.Translate({0.f, 0.f, distance}, engine::Space::Self);
}

void KoPlayerMove::TurnStep(float arc) {
  engine::Transform& t = GetTransform();
  float degrees = arc * 180.f / kTurnArcPerHalfTurn;
  // The last step stops on the new heading, so the hero leaves the arc on the new centre line
  // (at boost speed one frame is over 30 degrees of arc).
  if (degrees > 0.f && _turned + degrees > 90.f) degrees = 90.f - _turned;
  if (engine::Transform* centre = rotateAround.Get())
    t.RotateAround(centre->Position(), rotateAroundAxis, degrees);
  _turned += degrees;
  // The turn ends once it has covered its 90 degrees. Counting the angle turned (rather than
  // comparing headings) also ends a turn that starts at 270 or more, whose end heading is 360 or
  // more and so never read back from the transform.
  if (_turned < 90.f) return;
  state = State::Formward;
  FinishTurn();
}

void KoPlayerMove::FinishTurn() {
  engine::Transform& t = GetTransform();
  if (_turned < 90.f) {
    if (engine::Transform* centre = rotateAround.Get())
      t.RotateAround(centre->Position(), rotateAroundAxis, 90.f - _turned);
    _turned = 90.f;
  }
  glm::vec3 euler = t.EulerAngles();
  euler.y = std::fmod(endRotateAngle, 360.f);
  t.SetEulerAngles(euler);
}

void KoPlayerMove::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Road_Rotator")) return;
  BeginTurn(other);
}

KoPlayerMove::Placement KoPlayerMove::CurrentPlacement() const {
  const engine::Transform& t = GetTransform();
  return {t.Position(), t.Rotation(), rotateAround, startRotateAngle, endRotateAngle, _turned};
}

void KoPlayerMove::StandAt(const Placement& p) {
  engine::Transform& t = GetTransform();
  t.SetPosition(p.position);
  t.SetRotation(p.rotation);
  rotateAround = p.corner;
  startRotateAngle = p.startRotateAngle;
  endRotateAngle = p.endRotateAngle;
  _turned = p.turned;
  if (rotateAround && _turned < 90.f) FinishTurn();
}

void KoPlayerMove::BeginTurn(engine::Collider& other) {
  engine::Log::Info("Rotate! " + other.GetSceneObject().Name() + " (" + other.TypeName() + ")");
  engine::Transform& trigger = other.GetTransform();
  if (rotateAround && rotateAround.Get() == &trigger) return;  // the corner of the last turn
  state = State::Rotate;
  rotateAround = &trigger;
  startRotateAngle = GetTransform().EulerAngles().y;
  endRotateAngle = startRotateAngle + 90.f;
  _turned = 0.f;
  if (engine::Trace::Enabled())
    engine::Trace::Write("corner", {{"corner", other.GetSceneObject().Name()},
                                    {"from", startRotateAngle},
                                    {"to", std::fmod(endRotateAngle, 360.f)}});
}
