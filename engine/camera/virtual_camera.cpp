/*
 * Keeps the list of enabled virtual cameras, picks the live one and works out its view. Enabling
 * and BringToFront draw stamps from one rising counter, so the latest of either wins a tie.
 */
#include "engine/camera/virtual_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/camera_noise.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {
std::vector<VirtualCamera*>& List() {
  static std::vector<VirtualCamera*> list;
  return list;
}
std::uint64_t g_stamp = 0;
}  // namespace

const std::vector<VirtualCamera*>& VirtualCamera::Enabled() { return List(); }

// Scans the list on every call, so a changed priority counts at once; an empty list gives null.
VirtualCamera* VirtualCamera::Live() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : List()) {
    if (best == nullptr || v->priority > best->priority || (v->priority == best->priority && v->stamp_ > best->stamp_))
      best = v;
  }
  return best;
}

bool VirtualCamera::IsLive() const { return Live() == this; }

void VirtualCamera::BringToFront() { stamp_ = ++g_stamp; }

void VirtualCamera::OnEnable() {
  stamp_ = ++g_stamp;
  List().push_back(this);
}

void VirtualCamera::OnDisable() { std::erase(List(), this); }

CameraPose VirtualCamera::UpdatePose() {
  Transform& t = GetTransform();
  if (follow) {
    glm::vec3 forward = follow->Forward();
    // A target facing +x has a heading of 90 degrees, which turns the offset (0, 3, -6) into (-6,
    // 3, 0), still behind it.
    float heading = std::atan2(forward.x, forward.z);  // about +y, 0 along +z
    glm::quat yaw = glm::angleAxis(heading, glm::vec3(0, 1, 0));
    t.SetPosition(follow->Position() + yaw * followOffset);
  }
  if (lookAt) {
    glm::vec3 target = lookAt->Position() + lookAtOffset;
    // A target at the camera's own position gives no direction, so the rotation is kept.
    if (glm::length(target - t.Position()) > 1e-5f) t.LookAt(target);
  }
  CameraPose pose{t.Position(), t.Rotation(), fieldOfView};
  // Noise goes into the returned pose, not the transform, so shakes do not add up.
  if (auto* noise = GetComponent<CameraNoise>(); noise != nullptr && noise->IsActiveAndEnabled())
    noise->Apply(pose);
  return pose;
}

}  // namespace engine
