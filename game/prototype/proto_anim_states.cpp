#include "game/prototype/proto_anim_states.h"

#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kArmHalfLength = 0.4f;  // the box figures' arms are 0.8 tall, jointed at the top

}  // namespace

std::string_view ProtoAnimStates::StateOf(const engine::Animator* animator) {
  if (animator == nullptr) return {};
  const auto* states = animator->GetComponent<ProtoAnimStates>();
  return states ? std::string_view(states->CurrentState()) : std::string_view();
}

void ProtoAnimStates::OnStart() {
  if (!animator) animator = GetComponent<engine::Animator>();
}

void ProtoAnimStates::Enter(std::string state) {
  if (state == "blow" && _state != "blow") _before = _state;
  _state = std::move(state);
  _stateTime = 0.f;
}

void ProtoAnimStates::OnUpdate() {
  engine::Animator* a = animator.Get();
  if (!animator) return;
  _stateTime += engine::Time::deltaTime();

  // Triggers are consumed where the graph has a transition for them, as an animation controller
  // would; the last one set in a frame wins.
  if (a->ConsumeTrigger("Run") && (_state == "idle")) Enter("run");
  if (a->ConsumeTrigger("Blow") && (_state == "run" || _state == "idle")) Enter("blow");
  if (a->ConsumeTrigger("Win")) Enter("win");
  if (a->ConsumeTrigger("Samba")) Enter("samba");
  const bool dance = a->GetBool("Dance"), fall = a->GetBool("Fall");
  if (dance && _state != "dance" && _state != "samba") Enter("dance");
  if (!dance && _state == "dance") Enter("idle");
  if (fall && _state != "fall") {
    _before = _state;
    Enter("fall");
  }
  if (!fall && _state == "fall") Enter(_before);
  if (_state == "blow" && _stateTime >= kBlowSeconds) Enter(_before);

  const bool striding = _state == "run" || _state == "blow";
  a->SetFloat("Speed_f", striding ? a->GetFloat("RunSpeed") * kBaseSpeed : 0.f);
}

void ProtoAnimStates::PoseArm(const char* part, glm::vec3 eulerDegrees) {
  engine::Transform* arm = animator ? animator->Part(part) : nullptr;
  if (arm == nullptr) return;
  // Turn the arm about its shoulder (the top of the box), on top of the animator's pose.
  const glm::quat turn = glm::quat(glm::radians(eulerDegrees));
  const glm::vec3 shoulder = arm->LocalPosition() + arm->LocalRotation() * glm::vec3(0, kArmHalfLength, 0);
  arm->SetLocalRotation(turn * arm->LocalRotation());
  arm->SetLocalPosition(shoulder + turn * (arm->LocalPosition() - shoulder));
}

void ProtoAnimStates::OnLateUpdate() {
  if (!animator) return;
  const float t = _stateTime;
  if (_state == "blow") {
    // A punch forward with the right arm, out and back.
    PoseArm("RightArm", {-100.f * std::sin(kPi * std::min(1.f, t / kBlowSeconds)), 0, 0});
  } else if (_state == "win") {
    // The bag held high in the right hand, the left arm pointing ahead.
    const float up = std::min(1.f, t * 3.f);
    PoseArm("RightArm", {-165.f * up, 0, 0});
    PoseArm("LeftArm", {-70.f * up, 0, 0});
  } else if (_state == "samba" || _state == "dance") {
    const float sway = std::sin(2.f * kPi * 1.5f * t);
    const float up = std::min(1.f, t * 3.f);
    PoseArm("LeftArm", {0, 0, (-150.f + 20.f * sway) * up});
    PoseArm("RightArm", {0, 0, (150.f + 20.f * sway) * up});
  } else if (_state == "fall") {
    PoseArm("LeftArm", {-60.f, 0, -40.f});
    PoseArm("RightArm", {-60.f, 0, 40.f});
  }
}
