/*
 * Takes the live virtual camera's pose each late update and writes it, blended or not, to this
 * object. A blend starts from a fixed snapshot, but its end is read anew each frame, so it lands
 * on a moving view.
 */
#include "engine/camera/camera_rig.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"

namespace engine {

void CameraRig::OnLateUpdate() {
  VirtualCamera* live = VirtualCamera::Live();
  Transform& t = GetTransform();
  auto* camera = GetComponent<Camera>();
  if (live != live_.Get()) {
    // Blend from wherever the camera is now, even in the middle of another blend.
    from_ = {t.Position(), t.Rotation(), camera ? camera->fieldOfView : 60.f};
    // `hadLive_` is read before it is updated below; otherwise the first camera would blend too.
    blendLeft_ = hadLive_ && live != nullptr ? blendSeconds : 0.f;
    live_ = live;
    hadLive_ = hadLive_ || live != nullptr;
  }
  if (live == nullptr) return;
  CameraPose pose = live->UpdatePose();
  if (blendLeft_ > 0.f) {
    blendLeft_ = std::max(0.f, blendLeft_ - Time::deltaTime());
    float x = blendSeconds > 0.f ? 1.f - blendLeft_ / blendSeconds : 1.f;
    // With 0.125 s of a 0.5 s blend gone, x is 0.25 and s is 0.15625.
    float s = x * x * (3.f - 2.f * x);  // ease in and out
    pose.position = glm::mix(from_.position, pose.position, s);
    pose.rotation = glm::slerp(from_.rotation, pose.rotation, s);
    pose.fieldOfView = from_.fieldOfView + (pose.fieldOfView - from_.fieldOfView) * s;
  }
  t.SetPosition(pose.position);
  t.SetRotation(pose.rotation);
  if (camera) camera->fieldOfView = pose.fieldOfView;
}

}  // namespace engine
