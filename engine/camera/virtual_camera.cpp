#include "engine/camera/virtual_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/camera_noise.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace engine {

namespace {
std::vector<VirtualCamera*>& List() {
  static std::vector<VirtualCamera*> list;
  return list;
}
std::uint64_t g_stamp = 0;
}  // namespace

const std::vector<VirtualCamera*>& VirtualCamera::Enabled() {
  return List();
}

VirtualCamera* VirtualCamera::Live() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : List()) {
    if (best == nullptr || v->priority > best->priority ||
        (v->priority == best->priority && v->stamp_ > best->stamp_))
      best = v;
  }
  return best;
}

bool VirtualCamera::IsLive() const {
  return Live() == this;
}

void VirtualCamera::BringToFront() {
  stamp_ = ++g_stamp;
}

void VirtualCamera::OnEnable() {
  stamp_ = ++g_stamp;
  List().push_back(this);
}

void VirtualCamera::OnDisable() {
  std::erase(List(), this);
}

namespace {
// `damped` (radians) one frame closer to `heading` with time constant `tau` seconds, the short
// way round (a turn across atan2's seam does not spin the long way).
float Approach(float damped, float heading, float tau) {
  const float gap = std::remainder(heading - damped, 2.f * glm::pi<float>());
  const float k = 1.f - std::exp(-Time::deltaTime() / tau);
  return std::remainder(damped + gap * k, 2.f * glm::pi<float>());
}
}  // namespace

CameraPose VirtualCamera::UpdatePose() {
  Transform& t = GetTransform();
  // A camera that was not live last frame starts its damping afresh.
  const std::int64_t frame = Time::frameCount();
  if (lastPoseFrame_ + 1 != frame && lastPoseFrame_ != frame) dampedValid_ = false;
  lastPoseFrame_ = frame;
  float heading = 0.f;  // the follow target's, radians
  if (follow) {
    const glm::vec3 forward = follow->Forward();
    heading = std::atan2(forward.x, forward.z);  // about +y, 0 along +z
    if (dampedValid_) {
      dampedHeading_ = headingDamping > 0.f ? Approach(dampedHeading_, heading, headingDamping) : heading;
      dampedAimHeading_ =
          aimHeadingDamping > 0.f ? Approach(dampedAimHeading_, heading, aimHeadingDamping) : heading;
    } else {
      dampedHeading_ = dampedAimHeading_ = heading;
      dampedValid_ = true;
    }
    const glm::quat yaw = glm::angleAxis(dampedHeading_, glm::vec3(0, 1, 0));
    t.SetPosition(follow->Position() + yaw * followOffset);
  }
  if (lookAt) {
    glm::vec3 target = lookAt->Position() + lookAtOffset;
    if (follow && aimHeadingDamping > 0.f) {
      // The look-at point as seen from the target, turned back by the aim's lag.
      const glm::vec3 pivot = follow->Position();
      target = pivot + glm::angleAxis(dampedAimHeading_ - heading, glm::vec3(0, 1, 0)) * (target - pivot);
    }
    if (glm::length(target - t.Position()) > 1e-5f) t.LookAt(target);
  }
  CameraPose pose{t.Position(), t.Rotation(), fieldOfView};
  if (auto* noise = GetComponent<CameraNoise>(); noise != nullptr && noise->IsActiveAndEnabled())
    noise->Apply(pose);
  return pose;
}

}  // namespace engine
