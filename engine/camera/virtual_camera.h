#pragma once
// A virtual camera: a wanted view that the camera rig on the real camera shows while it is the
// live one. The live camera is the enabled virtual camera of highest priority; among equal
// priorities the one enabled or brought to the front most recently wins.
//
//   follow->priority = 10; follow->follow = hero; follow->followOffset = {0, 4, -7};
//   follow->lookAt = hero; idle->BringToFront();
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {

class Transform;

struct CameraPose {
  glm::vec3 position{0.f};
  glm::quat rotation{1, 0, 0, 0};
  float fieldOfView = 60.f;  // vertical, degrees
};

class VirtualCamera : public Component {
 public:
  int priority = 10;
  float fieldOfView = 60.f;  // vertical, degrees
  // Follow: the camera sits at the target's position plus followOffset, turned with the target's
  // heading only (the horizon stays level when the target tilts). Without a target the camera
  // stays where its object is.
  Ref<Transform> follow;
  glm::vec3 followOffset{0.f, 3.f, -6.f};  // units, in the target's heading frame
  // How slowly the offset swings round when the target turns: the heading the offset is taken in
  // closes on the target's heading with this time constant, in seconds of game time (after one
  // constant about two thirds of a turn is made up). 0 swings with the target at once. The
  // camera's aim (lookAt) is not damped, so what it looks at stays in view while the camera
  // comes round; a hero rig uses about 0.3 so a right-angle corner does not sweep the view
  // across bare ground. The damping starts afresh (at the target's heading) whenever the camera
  // becomes live and at a cut (CameraRig::Cut).
  float headingDamping = 0.f;  // seconds
  // The same for the aim: with a follow target, the look-at point swings round the target with
  // the target's heading damped by this time constant (seconds; 0: the aim is not damped). Kept
  // shorter than headingDamping, the aim leads the camera into a turn, so the way ahead comes
  // into view before the camera is round, while the target stays near the middle.
  float aimHeadingDamping = 0.f;  // seconds
  // Look-at: the camera faces the target's position plus lookAtOffset (world units). Without a
  // target it keeps its object's rotation.
  Ref<Transform> lookAt;
  glm::vec3 lookAtOffset{0.f, 1.f, 0.f};

  // Makes this camera the first among the cameras of its priority, so that it becomes live when
  // it is enabled and nothing of higher priority is.
  void BringToFront();
  // The same, under the name content written for other rigs uses.
  void MoveToTopOfPrioritySubqueue() { BringToFront(); }
  bool IsLive() const;

  // Moves the object to the wanted place and returns the view, with the noise (if any) on top.
  // Called once a frame for the live camera.
  CameraPose UpdatePose();
  // Forgets the damped headings: the next pose takes the target's heading as it is.
  void ResetDamping() { dampedValid_ = false; }

  // The live camera among the enabled ones, or null.
  static VirtualCamera* Live();
  static const std::vector<VirtualCamera*>& Enabled();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::uint64_t stamp_ = 0;       // when enabled or brought to front, for ties
  float dampedHeading_ = 0.f;     // radians about +y, 0 along +z: the offset's
  float dampedAimHeading_ = 0.f;  // radians: the aim's
  bool dampedValid_ = false;
  std::int64_t lastPoseFrame_ = -2;  // the frame of the last UpdatePose
};

}  // namespace engine
