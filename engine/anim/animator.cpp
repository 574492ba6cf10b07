#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace engine {

namespace {

constexpr int Fnv1a(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

constexpr int kSpeedId = Fnv1a("Speed_f");
constexpr int kWeaponTypeId = Fnv1a("WeaponType_int");
constexpr int kMeleeSpeedId = Fnv1a("Melee_OneHanded_Speed_f");
constexpr int kDeathId = Fnv1a("Death_b");
constexpr int kAnimationId = Fnv1a("Animation_int");

constexpr int kSwingWeaponType = 12;  // "WeaponType_int" of a one-handed melee strike
constexpr float kTwoPi = 6.2831853f;

// Transition rates, in weight per second: a stride fades in or out in about 0.17 s, a swing in 0.08 s.
constexpr float kRunBlendRate = 6.f;
constexpr float kSwingBlendRate = 12.f;
constexpr float kFallSeconds = 0.5f;   // from standing to lying
constexpr float kGetUpRate = 4.f;      // a respawned hero stands up four times as fast
constexpr float kLeanDegrees = 9.f;    // forward lean at full run
constexpr float kFallDegrees = -88.f;  // backwards, almost flat (the arms keep it off the floor)

constexpr const char* kPartNames[] = {"Body",    "Head",     "LeftArm",  "RightArm",
                                      "LeftLeg", "RightLeg", "RightHand"};

float MoveTowards(float value, float target, float step) {
  return value < target ? std::min(target, value + step) : std::max(target, value - step);
}
float Smooth(float t) {
  t = std::clamp(t, 0.f, 1.f);
  return t * t * (3.f - 2.f * t);
}
float Wave(float hz, float t, float phase = 0.f) {
  return std::sin(kTwoPi * (hz * t + phase));
}

Transform* FindDescendant(Transform& from, std::string_view name) {
  for (Transform* child : from.Children()) {
    if (child->GetSceneObject().Name() == name) return child;
    if (Transform* deeper = FindDescendant(*child, name)) return deeper;
  }
  return nullptr;
}

// Offsets of one part for one frame: Euler degrees about its joint and a shift, in its parent's space.
struct PartPose {
  glm::vec3 rotation{0.f};
  glm::vec3 shift{0.f};
};
// The whole figure's offsets about its feet (or, falling, the back of its heels).
struct FigurePose {
  glm::vec3 rotation{0.f};
  glm::vec3 shift{0.f};
};

// The ten standing idles, one small distinct motion each; `w` fades them out while running or lying.
void IdlePose(int variant, float t, float w, PartPose* p, FigurePose& f) {
  using I = int;
  auto add = [&](I part, glm::vec3 rotation, glm::vec3 shift = glm::vec3(0.f)) {
    p[part].rotation += rotation * w;
    p[part].shift += shift * w;
  };
  constexpr I kBody = 0, kHead = 1, kLeftArm = 2, kRightArm = 3, kLeftLeg = 4, kRightLeg = 5;
  switch (variant) {
    default:
    case 0:  // breathing, arms a little away from the body
      add(kBody, {}, {0, 0.025f * Wave(0.5f, t, 0.25f), 0});
      add(kHead, {}, {0, 0.025f * Wave(0.5f, t, 0.25f), 0});
      add(kLeftArm, {0, 0, -6.f - 3.f * Wave(0.5f, t)});
      add(kRightArm, {0, 0, 6.f + 3.f * Wave(0.5f, t)});
      break;
    case 1:  // looking around
      add(kHead, {-6.f, 40.f * Wave(0.25f, t, 0.1f), 0});
      break;
    case 2:  // swaying from side to side
      f.rotation.z += 6.f * Wave(0.4f, t, 0.2f) * w;
      add(kLeftArm, {0, 0, -4.f});
      add(kRightArm, {0, 0, 4.f});
      break;
    case 3:  // weapon raised, ready
      add(kRightArm, {-55.f + 6.f * Wave(0.8f, t), 0, 8.f});
      add(kLeftArm, {-25.f, 0, -10.f});
      add(kBody, {0, -12.f, 0});
      break;
    case 4:  // both arms up, taunting
      add(kLeftArm, {-150.f + 15.f * Wave(1.2f, t), 0, -15.f});
      add(kRightArm, {-150.f - 15.f * Wave(1.2f, t), 0, 15.f});
      add(kHead, {-12.f, 0, 0});
      break;
    case 5:  // shifting weight from foot to foot
      f.shift.x += 0.07f * Wave(0.3f, t, 0.25f) * w;
      f.rotation.z += 3.f * Wave(0.3f, t, 0.25f) * w;
      add(kLeftLeg, {0, 0, -8.f});
      add(kRightLeg, {0, 0, 8.f});
      break;
    case 6:  // nodding
      add(kHead, {14.f + 12.f * Wave(0.9f, t), 0, 0});
      add(kBody, {5.f, 0, 0});
      break;
    case 7:  // waving with the left arm
      add(kLeftArm, {-10.f, 0, -140.f + 25.f * Wave(1.5f, t)});
      add(kHead, {0, -15.f, 0});
      break;
    case 8:  // crouched in a wide stance, bouncing
      add(kBody, {8.f, 0, 0}, {0, -0.08f - 0.04f * Wave(1.f, t), 0});
      add(kHead, {}, {0, -0.08f - 0.04f * Wave(1.f, t), 0});
      add(kLeftArm, {-20.f, 0, -12.f}, {0, -0.08f, 0});
      add(kRightArm, {-20.f, 0, 12.f}, {0, -0.08f, 0});
      add(kLeftLeg, {0, 0, -12.f});
      add(kRightLeg, {0, 0, 12.f});
      break;
    case 9:  // rattling bones
      add(kHead, {0, 0, 7.f * Wave(7.f, t, 0.25f)});
      add(kLeftArm, {10.f * Wave(6.f, t), 0, -5.f});
      add(kRightArm, {-10.f * Wave(6.f, t), 0, 5.f});
      add(kBody, {0, 6.f * Wave(3.f, t, 0.25f), 0});
      break;
  }
}

// The right arm's angle through one swing (0..1): up and back over the head, down across, back.
float SwingArmDegrees(float p) {
  if (p < 0.35f) return -165.f * Smooth(p / 0.35f);
  if (p < 0.6f) return -165.f + 190.f * Smooth((p - 0.35f) / 0.25f);
  return 25.f - 25.f * Smooth((p - 0.6f) / 0.4f);
}
float SwingTwistDegrees(float p) {
  if (p < 0.35f) return -20.f * Smooth(p / 0.35f);
  if (p < 0.6f) return -20.f + 35.f * Smooth((p - 0.35f) / 0.25f);
  return 15.f - 15.f * Smooth((p - 0.6f) / 0.4f);
}

}  // namespace

int Animator::StringToHash(std::string_view name) {
  return Fnv1a(name);
}

// --- parameters -----------------------------------------------------------------------------------

Animator::Parameter* Animator::Find(int id) {
  for (Parameter& p : parameters_)
    if (p.id == id) return &p;
  return nullptr;
}
const Animator::Parameter* Animator::Find(int id) const {
  for (const Parameter& p : parameters_)
    if (p.id == id) return &p;
  return nullptr;
}
Animator::Parameter& Animator::Get(int id, ParameterType type) {
  Parameter* p = Find(id);
  if (p == nullptr) {
    parameters_.push_back(Parameter{id, type});
    p = &parameters_.back();
  }
  p->type = type;
  return *p;
}

// Every kind keeps all three readings in step, so reading a parameter as another kind than it was
// set gives the natural conversion (an int read as a float, a nonzero float as true).
void Animator::SetFloat(int id, float value) {
  Parameter& p = Get(id, ParameterType::Float);
  p.f = value;
  p.i = static_cast<int>(value);
  p.b = value != 0.f;
}
void Animator::SetInteger(int id, int value) {
  Parameter& p = Get(id, ParameterType::Int);
  p.i = value;
  p.f = static_cast<float>(value);
  p.b = value != 0;
}
void Animator::SetBool(int id, bool value) {
  Parameter& p = Get(id, ParameterType::Bool);
  p.b = value;
  p.i = value ? 1 : 0;
  p.f = value ? 1.f : 0.f;
}
void Animator::SetTrigger(int id) {
  Parameter& p = Get(id, ParameterType::Trigger);
  p.b = true;
  p.i = 1;
  p.f = 1.f;
}
void Animator::ResetTrigger(int id) {
  if (Parameter* p = Find(id)) p->b = false, p->i = 0, p->f = 0.f;
}
float Animator::GetFloat(int id) const {
  const Parameter* p = Find(id);
  return p ? p->f : 0.f;
}
int Animator::GetInteger(int id) const {
  const Parameter* p = Find(id);
  return p ? p->i : 0;
}
bool Animator::GetBool(int id) const {
  const Parameter* p = Find(id);
  return p ? p->b : false;
}
bool Animator::GetTrigger(int id) const {
  return GetBool(id);
}
bool Animator::ConsumeTrigger(int id) {
  Parameter* p = Find(id);
  if (p == nullptr || !p->b) return false;
  ResetTrigger(id);
  return true;
}

// --- binding --------------------------------------------------------------------------------------

void Animator::SetRig(Rig rig) {
  rig_ = rig;
  bound_ = false;
}

void Animator::Rebind() {
  bound_ = false;
  Bind();
}

Transform* Animator::Part(std::string_view part) {
  if (!bound_) Bind();
  for (int i = 0; i < kPartCount; ++i)
    if (part == kPartNames[i] && partBone_[static_cast<std::size_t>(i)] >= 0)
      return bones_[static_cast<std::size_t>(partBone_[static_cast<std::size_t>(i)])].transform;
  return nullptr;
}

void Animator::Bind() {
  bound_ = true;
  bones_.clear();
  partBone_.fill(-1);
  if (rig_ != Rig::Humanoid) return;
  Transform& root = GetTransform();
  // At most one bone per part and one per other child (the room kept from the start is enough for
  // the game's figures).
  bones_.reserve(static_cast<std::size_t>(kPartCount) + root.Children().size());
  auto bind = [&](Transform& t, int part) {
    Bone b;
    b.transform = &t;
    b.part = part;
    b.restPosition = t.LocalPosition();
    b.restRotation = t.LocalRotation();
    b.pivot = b.restPosition;
    b.figureChild = t.Parent() == &root;
    // Limbs turn about the top of their box (shoulder, hip), head and body about its bottom.
    if (part >= 0 && part != kRightHand) {
      if (auto* filter = t.GetSceneObject().GetComponent<MeshFilter>(); filter && filter->mesh) {
        Bounds m = filter->mesh->GetBounds();
        bool top = part == kLeftArm || part == kRightArm || part == kLeftLeg || part == kRightLeg;
        glm::vec3 joint{m.center.x, top ? m.Max().y : m.Min().y, m.center.z};
        b.pivot = b.restPosition + b.restRotation * (t.LocalScale() * joint);
      }
    }
    bones_.push_back(b);
    return static_cast<int>(bones_.size()) - 1;
  };
  for (int i = 0; i < kPartCount; ++i)
    if (Transform* t = FindDescendant(root, kPartNames[i]))
      partBone_[static_cast<std::size_t>(i)] = bind(*t, i);
  for (Transform* child : root.Children()) {
    bool named =
        std::any_of(bones_.begin(), bones_.end(), [&](const Bone& b) { return b.transform == child; });
    if (!named) bind(*child, -1);
  }
  // The figure falls about the back of its body: that face ends on the ground.
  backOffset_ = -0.25f;
  if (int body = partBone_[kBody]; body >= 0) {
    const Bone& b = bones_[static_cast<std::size_t>(body)];
    if (auto* filter = b.transform->GetSceneObject().GetComponent<MeshFilter>(); filter && filter->mesh)
      backOffset_ = b.restPosition.z + filter->mesh->GetBounds().Min().z * b.transform->LocalScale().z;
  }
}

// --- posing ---------------------------------------------------------------------------------------

void Animator::OnUpdate() {
  Advance(Time::deltaTime());
}

void Animator::Advance(float seconds) {
  if (!bound_) Bind();
  if (rig_ != Rig::Humanoid) return;
  float dt = std::max(0.f, seconds) * speed;

  float runSpeed = GetFloat(kSpeedId);
  bool running = runSpeed > 0.05f;
  runWeight_ = MoveTowards(runWeight_, running ? 1.f : 0.f, kRunBlendRate * dt);
  // About 2.4 strides a second at the base speed of 20, up to 3.5 at boost speed.
  float strideRate = std::clamp(1.2f + 0.06f * std::max(0.f, runSpeed), 1.2f, 3.5f);
  strideCycle_ = runWeight_ > 0.f ? std::fmod(strideCycle_ + strideRate * dt, 1.f) : 0.f;

  bool swinging = GetInteger(kWeaponTypeId) == kSwingWeaponType;
  float swingRate = GetFloat(kMeleeSpeedId);
  if (swingRate <= 0.f) swingRate = 1.f;
  swingWeight_ = MoveTowards(swingWeight_, swinging ? 1.f : 0.f, kSwingBlendRate * dt);
  if (swinging)
    swingCycle_ = std::fmod(swingCycle_ + swingRate * dt, 1.f);
  else if (swingWeight_ <= 0.f)
    swingCycle_ = 0.f;  // the next strike starts from the wind-up

  fallTime_ =
      GetBool(kDeathId) ? std::min(kFallSeconds, fallTime_ + dt) : std::max(0.f, fallTime_ - kGetUpRate * dt);

  int idle = std::clamp(GetInteger(kAnimationId), 0, 9);
  if (idle != lastIdle_) idleTime_ = 0.f, lastIdle_ = idle;
  idleTime_ = std::fmod(idleTime_ + dt, 1000.f);

  Pose();
}

void Animator::Pose() {
  PartPose parts[kPartCount];
  FigurePose figure;
  float fall = fallTime_ / kFallSeconds;
  fall *= fall;  // falling speeds up
  const float run = runWeight_;

  // Run cycle: legs and arms swing in opposition, the body bobs once a step and leans in.
  float s = Wave(1.f, strideCycle_);
  parts[kLeftLeg].rotation.x += -42.f * s * run;
  parts[kRightLeg].rotation.x += 42.f * s * run;
  parts[kLeftArm].rotation.x += 38.f * s * run;
  parts[kRightArm].rotation.x += -25.f * s * run;  // carries the weapon: a shorter swing
  figure.shift.y += 0.07f * std::abs(s) * run;
  figure.rotation.x += kLeanDegrees * run;

  IdlePose(lastIdle_ < 0 ? 0 : lastIdle_, idleTime_, (1.f - run) * (1.f - fall), parts, figure);

  // Weapon swing overrides the right arm and twists the body behind it.
  if (swingWeight_ > 0.f) {
    float p = swingCycle_;
    PartPose& arm = parts[kRightArm];
    arm.rotation = glm::mix(arm.rotation, glm::vec3(SwingArmDegrees(p), 0.f, 12.f), swingWeight_);
    parts[kBody].rotation.y += SwingTwistDegrees(p) * swingWeight_;
    parts[kHead].rotation.y += 0.5f * SwingTwistDegrees(p) * swingWeight_;
  }

  // Falling: backwards about the back of the heels, arms thrown out.
  figure.rotation.x += kFallDegrees * fall;
  parts[kLeftArm].rotation.z += -50.f * fall;
  parts[kRightArm].rotation.z += 50.f * fall;
  parts[kLeftLeg].rotation.z += -8.f * fall;
  parts[kRightLeg].rotation.z += 8.f * fall;

  glm::vec3 figurePivot{0.f, 0.f, backOffset_ * std::min(1.f, fall * 4.f)};
  glm::quat figureTurn = Transform::QuatFromEuler(figure.rotation);

  for (Bone& b : bones_) {
    const int part = b.part;
    glm::vec3 position = b.restPosition;
    glm::quat rotation = b.restRotation;
    if (part >= 0) {
      glm::quat q = Transform::QuatFromEuler(parts[part].rotation);
      position = b.pivot + q * (b.restPosition - b.pivot) + parts[part].shift;
      rotation = q * b.restRotation;
    }
    if (b.figureChild) {
      position = figurePivot + figureTurn * (position - figurePivot) + figure.shift;
      rotation = figureTurn * rotation;
    }
    b.transform->SetLocalPosition(position);
    b.transform->SetLocalRotation(rotation);
  }
}

}  // namespace engine
