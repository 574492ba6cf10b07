#include "engine/camera/camera_rig.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {
std::uint64_t g_cuts = 0;  // Cut() calls so far
}  // namespace

void CameraRig::Cut() {
  ++g_cuts;
}

void CameraRig::OnLateUpdate() {
  VirtualCamera* live = VirtualCamera::Live();
  Transform& t = GetTransform();
  auto* camera = GetComponent<Camera>();
  const bool cut = cutsSeen_ != g_cuts;
  cutsSeen_ = g_cuts;
  if (live != live_.Get()) {
    // Blend from wherever the camera is now, even in the middle of another blend, as long as
    // that view still belongs to a camera.
    const bool blend = hadLive_ && live != nullptr && static_cast<bool>(live_);
    from_ = {t.Position(), t.Rotation(), camera ? camera->fieldOfView : 60.f};
    blendLeft_ = blend ? blendSeconds : 0.f;
    orbitSide_ = 0;
    if (live != nullptr && live->follow) fromPivot_ = live->follow->Position();
    live_ = live;
    hadLive_ = hadLive_ || live != nullptr;
  }
  if (cut) {
    blendLeft_ = 0.f;
    if (live != nullptr) live->ResetDamping();
  }
  if (live == nullptr) return;
  CameraPose pose = live->UpdatePose();
  if (blendLeft_ > 0.f) {
    blendLeft_ = std::max(0.f, blendLeft_ - Time::deltaTime());
    float x = blendSeconds > 0.f ? 1.f - blendLeft_ / blendSeconds : 1.f;
    float s = x * x * (3.f - 2.f * x);  // ease in and out
    if (!(live->follow && OrbitBlend(*live, s, pose))) {
      pose.position = glm::mix(from_.position, pose.position, s);
      pose.rotation = glm::slerp(from_.rotation, pose.rotation, s);
    }
    pose.fieldOfView = from_.fieldOfView + (pose.fieldOfView - from_.fieldOfView) * s;
  }
  t.SetPosition(pose.position);
  t.SetRotation(pose.rotation);
  if (camera) camera->fieldOfView = pose.fieldOfView;
}

bool CameraRig::OrbitBlend(const VirtualCamera& live, float s, CameraPose& pose) {
  // Round the followed target, in the ground plane: from the front of a hero to behind it the
  // camera passes beside it, not through it, and it keeps looking where the two views look.
  // The view blended from travels with the target: a running hero does not run into it.
  const glm::vec3 pivot = live.follow->Position();
  const glm::vec3 a = from_.position - fromPivot_, b = pose.position - pivot;
  const float ra = glm::length(glm::vec2(a.x, a.z)), rb = glm::length(glm::vec2(b.x, b.z));
  if (ra < 0.05f || rb < 0.05f) return false;  // straight above: no way round to speak of
  const float angleA = std::atan2(a.x, a.z), angleB = std::atan2(b.x, b.z);
  // The way round is chosen once per blend: a target that moves across the line behind it must
  // not flip the camera to the other side (near half a turn the shorter way changes sides).
  float gap = std::remainder(angleB - angleA, 2.f * glm::pi<float>());
  if (orbitSide_ == 0) orbitSide_ = gap < 0.f ? -1 : 1;
  if (gap * static_cast<float>(orbitSide_) < 0.f && std::abs(gap) > glm::half_pi<float>())
    gap += static_cast<float>(orbitSide_) * 2.f * glm::pi<float>();
  const float angle = angleA + gap * s;
  const float r = ra + (rb - ra) * s;
  const glm::vec3 position =
      pivot + glm::vec3(std::sin(angle) * r, a.y + (b.y - a.y) * s, std::cos(angle) * r);
  // Each view's aim, a point as far ahead of it as the target is.
  const glm::vec3 lookFrom = pivot + a + from_.rotation * glm::vec3(0, 0, 1) * glm::length(a);
  const glm::vec3 lookTo = pose.position + pose.rotation * glm::vec3(0, 0, 1) * glm::length(b);
  const glm::vec3 direction = glm::mix(lookFrom, lookTo, s) - position;
  if (glm::length(direction) < 1e-4f) return false;
  pose.position = position;
  pose.rotation = glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0, 1, 0));
  return true;
}

}  // namespace engine
