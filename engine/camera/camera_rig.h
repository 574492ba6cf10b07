#pragma once
// The rig on the real camera: each frame, in the late phase (after the followed objects have
// moved), it places the camera at the live virtual camera's view. When the
// live camera changes it blends from where the camera was over `blendSeconds` (eased in and
// out); the very first live camera is a cut.
#include "engine/camera/virtual_camera.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {

class CameraRig : public Component {
 public:
  float blendSeconds = 0.5f;  // seconds of game time; 0 cuts

  VirtualCamera* LiveCamera() const { return live_.Get(); }
  bool IsBlending() const { return blendLeft_ > 0.f; }

 protected:
  void OnLateUpdate() override;

 private:
  Ref<VirtualCamera> live_;
  CameraPose from_;
  float blendLeft_ = 0.f;  // seconds
  bool hadLive_ = false;
};

}  // namespace engine
