#pragma once
// An animator: named parameters (float, integer, bool, trigger) that game code sets, and a rig that
// turns them into a pose of the figure's parts every frame on scaled game time (a pause freezes it).
//
// Parameters are found by name or by the id StringToHash gives for that name (the same id in every
// run). A parameter comes into being the first time it is set; reading one that was never set gives
// 0 or false. Setting an existing parameter, and every frame's posing, allocate nothing.
//
// The humanoid rig poses the direct children of the animator's object and the parts it finds by
// name anywhere under it:
//   Body, Head, LeftArm, RightArm, LeftLeg, RightLeg   boxes; arms and legs swing about their top
//                                                       (shoulder, hip), the head about its bottom
//   RightHand                                          the weapon holder at the end of the right arm
// and reads these parameters:
//   "Speed_f"                  run speed in units per second; 0 stands, about 20 runs, the stride
//                              rate follows it
//   "WeaponType_int"           12 swings the weapon in the right arm; 0 carries it
//   "Melee_OneHanded_Speed_f"  swings per second (4: one swing in 250 ms); 0 or less counts as 1
//   "Death_b"                  true tips the figure over backwards in about 0.5 s; it stays lying
//   "Animation_int"            the idle motion while standing, 0-9 (ten distinct ones)
//
//   auto* anim = root.AddComponent<engine::Animator>();   // rig: humanoid
//   anim->SetFloat("Speed_f", 20.f);
//   static const int kDeath = engine::Animator::StringToHash("Death_b");
//   anim->SetBool(kDeath, true);
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"

namespace engine {

class Transform;

class Animator : public Component {
 public:
  enum class ParameterType { Float, Int, Bool, Trigger };
  // What the animator poses: nothing (parameters only) or a humanoid figure.
  enum class Rig { None, Humanoid };

  // Room for a figure's bones from the start (made with the figure), so that the frame in which a
  // figure first wakes and binds its bones allocates nothing.
  Animator() { bones_.reserve(kBonesKept); }

  // A stable id for a parameter name (32-bit FNV-1a), the same in every run.
  static int StringToHash(std::string_view name);

  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetFloat(int id, float value);
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int id) const;
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetInteger(int id, int value);
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(int id) const;
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(int id, bool value);
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int id) const;
  // A trigger stays set until something consumes it (ConsumeTrigger) or ResetTrigger clears it.
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int id);
  // Whether the trigger is set, without consuming it.
  bool GetTrigger(std::string_view name) const { return GetTrigger(StringToHash(name)); }
  bool GetTrigger(int id) const;
  // True once per SetTrigger: clears the trigger and reports whether it was set.
  bool ConsumeTrigger(std::string_view name) { return ConsumeTrigger(StringToHash(name)); }
  bool ConsumeTrigger(int id);

  bool HasParameter(int id) const { return Find(id) != nullptr; }
  int ParameterCount() const { return static_cast<int>(parameters_.size()); }

  Rig GetRig() const { return rig_; }
  void SetRig(Rig rig);
  // Looks up the parts again and takes their current placement as the rest pose (after a model's
  // parts were replaced). Done by itself before the first pose.
  void Rebind();
  // The transform posed as `part` ("Body", "RightHand", ...), or null when the figure has none.
  // Binds the parts first if no pose was made yet.
  Transform* Part(std::string_view part);

  // Advances the pose by `seconds` of game time and applies it; the frame calls it with the scaled
  // frame time. Tests call it directly.
  void Advance(float seconds);

  // Multiplies every rate (stride, swing, fall, idle motions); 1 is normal.
  float speed = 1.f;

 protected:
  void OnUpdate() override;

 private:
  struct Parameter {
    int id = 0;
    ParameterType type = ParameterType::Float;
    float f = 0.f;
    int i = 0;
    bool b = false;  // bools and triggers
  };
  // One posed part: its transform, its rest placement and the joint it turns about (parent space).
  struct Bone {
    Transform* transform = nullptr;
    glm::vec3 restPosition{0.f};
    glm::quat restRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 pivot{0.f};
    bool figureChild = false;  // a direct child: carried by the whole figure's lean and fall
    int part = -1;             // a PartIndex, or -1 for another direct child
  };
  enum PartIndex { kBody, kHead, kLeftArm, kRightArm, kLeftLeg, kRightLeg, kRightHand, kPartCount };
  static constexpr std::size_t kBonesKept = 16;  // the game's figures have up to 8

  Parameter* Find(int id);
  const Parameter* Find(int id) const;
  Parameter& Get(int id, ParameterType type);
  void Bind();
  void Pose();

  std::vector<Parameter> parameters_;
  Rig rig_ = Rig::Humanoid;
  bool bound_ = false;
  std::array<int, kPartCount> partBone_{-1, -1, -1, -1, -1, -1, -1};  // index into bones_, -1 when missing
  std::vector<Bone> bones_;  // named parts first, then the other direct children

  // Pose state, advanced by Advance.
  float strideCycle_ = 0.f;  // run cycle phase in cycles
  float runWeight_ = 0.f;    // 0 standing .. 1 running
  float swingCycle_ = 0.f;   // weapon swing phase in cycles
  float swingWeight_ = 0.f;  // 0 carrying .. 1 swinging
  float fallTime_ = 0.f;     // seconds since Death_b became true, eased into the lying pose
  float idleTime_ = 0.f;     // seconds of idle motion
  int lastIdle_ = -1;
  float backOffset_ = -0.25f;  // z of the body's back face: the figure lies down on it
};

}  // namespace engine
