#include "game/gameplay/ko_player_move.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

void KoPlayerMove::OnUpdate() {
  switch (state) {
    case State::Idle:
      return;
    case State::Formward:
      GetTransform().Translate({0.f, 0.f, speed * engine::Time::smoothDeltaTime()}, engine::Space::Self);
      return;
    case State::Rotate:
      TurnStep();
      return;
  }
  throw std::out_of_range("KoPlayerMove.state holds " + std::to_string(static_cast<int>(state)) +
                          ", which is not a movement state");
}

void KoPlayerMove::TurnStep() {
  engine::Transform& t = GetTransform();
  float degrees = speed * engine::Time::deltaTime() * 180.f / kTurnArcPerHalfTurn;
  // The last step stops on the new heading, so the hero leaves the arc on the new centre line
  // (at boost speed one frame is over 30 degrees of arc).
  if (degrees > 0.f && _turned + degrees > 90.f) degrees = 90.f - _turned;
  if (engine::Transform* centre = rotateAround.Get()) t.RotateAround(centre->Position(), rotateAroundAxis, degrees);
  _turned += degrees;
  // The turn ends once it has covered its 90 degrees. Counting the angle turned (rather than
  // comparing headings) also ends a turn that starts at 270 or more, whose end heading is 360 or
  // more and so never read back from the transform.
  if (_turned < 90.f) return;
  state = State::Formward;
  glm::vec3 euler = t.EulerAngles();
  euler.y = std::fmod(endRotateAngle, 360.f);
  t.SetEulerAngles(euler);
}

void KoPlayerMove::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Road_Rotator")) return;
  engine::Log::Info("Rotate! " + other.GetSceneObject().Name() + " (" + other.TypeName() + ")");
  engine::Transform& trigger = other.GetTransform();
  if (rotateAround && rotateAround.Get() == &trigger) return;  // the corner of the last turn
  state = State::Rotate;
  rotateAround = &trigger;
  startRotateAngle = GetTransform().EulerAngles().y;
  endRotateAngle = startRotateAngle + 90.f;
  _turned = 0.f;
  if (engine::Trace::Enabled())
    engine::Trace::Write("corner", {{"corner", other.GetSceneObject().Name()}, {"from", startRotateAngle},
                                    {"to", std::fmod(endRotateAngle, 360.f)}});
}
