#pragma once
// The prototype hero's animation controller: the state graph its controllers expect, over the
// engine's humanoid animator on the same figure. The controllers write these parameters on the
// animator; this component reads them every frame, moves between the states and poses the figure:
//
//   "Run"      trigger  idle -> "run"
//   "RunSpeed" float    run speed / 12 (1 at the prototype's base speed of 12 units per second);
//                       drives the stride while running
//   "Blow"     trigger  a short punch ("blow", kBlowSeconds), then back to where it came from
//   "Win"      trigger  "win": the bag held high, ready to throw
//   "Samba"    trigger  "samba": arms up, swaying (after the finish blasts)
//   "Dance"    bool     "dance" while true
//   "Fall"     bool     "fall" (a stumble) while true
//
// State names are lower case, as the controllers compare them ("blow").
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

class ProtoAnimStates : public engine::Component {
 public:
  static constexpr float kBlowSeconds = 0.6f;  // one punch
  static constexpr float kBaseSpeed = 12.f;    // units per second that "RunSpeed" 1 stands for

  // The animator whose parameters are read; the one on the same object when not set.
  engine::Ref<engine::Animator> animator;

  const std::string& CurrentState() const { return _state; }
  bool IsName(std::string_view name) const { return _state == name; }
  // Seconds in the current state.
  float StateTime() const { return _stateTime; }

  // The state of the graph on the animator's object (empty when it has none).
  static std::string_view StateOf(const engine::Animator* animator);

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

 private:
  void Enter(std::string state);
  void PoseArm(const char* part, glm::vec3 eulerDegrees);

  std::string _state = "idle";
  std::string _before = "idle";  // where a punch returns to
  float _stateTime = 0.f;
};
