#pragma once
// The rig on the real camera: each frame, in the late phase (after the followed objects have
// moved), it places the camera at the live virtual camera's view. When the
// live camera changes it blends from where the camera was over `blendSeconds` (eased in and
// out). It cuts instead when there was no view to blend from (the very first live camera, or the
// last one has gone with its object) and after Cut(): a new level or a respawned hero is shown
// at once, never through a swing from a place that has nothing to do with it.
#include <cstdint>

#include "engine/camera/virtual_camera.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {

class CameraRig : public Component {
 public:
  float blendSeconds = 0.5f;  // seconds of game time; 0 cuts

  VirtualCamera* LiveCamera() const { return live_.Get(); }
  bool IsBlending() const { return blendLeft_ > 0.f; }

  // The next placement of every rig goes straight to the live camera's view: no blend, and the
  // live camera's damping starts afresh. For the moment a new scene of play is first shown.
  static void Cut();

 protected:
  void OnLateUpdate() override;

 private:
  // The blend towards a camera that follows a target: `pose` at `s` (0 to 1) of the way round.
  // False when there is no way round (then the blend is a straight one).
  bool OrbitBlend(const VirtualCamera& live, float s, CameraPose& pose);

  Ref<VirtualCamera> live_;
  CameraPose from_;
  glm::vec3 fromPivot_{0.f};  // where the followed target was when the blend began
  float blendLeft_ = 0.f;     // seconds
  bool hadLive_ = false;
  std::uint64_t cutsSeen_ = 0;
  int orbitSide_ = 0;  // the way round of the current blend: +1, -1, or 0 before it is chosen
};

}  // namespace engine
