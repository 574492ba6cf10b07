#pragma once
// The hero rig's sideways steering: the horizontal part of a one-finger drag (the mouse stands in
// for the finger) shifts this object's local x, between the left and right stop-zone markers less
// half the hero's width. The steered object and the two markers share one parent inside the
// moving rig, so local x is the track's sideways axis. The player controller switches steering on
// and off through `isMoveAllowed`.
#include <memory>

#include "engine/core/ref.h"
#include "engine/input/pan_gesture.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class KoPlayerTouchMove : public engine::Component {
 public:
  bool isMoveAllowed = false;  // written by the player controller: on while running
  // Sensitivity: track units per inch of finger travel on a 9:16 screen (the rig sets 5).
  int speedLeftRight = 36;
  float maxMove = 5.f;                           // largest sideways shift for one gesture update, local units
  engine::Ref<engine::Transform> leftStopZone;   // marker of the left track edge (local x -4)
  engine::Ref<engine::Transform> rightStopZone;  // marker of the right track edge (local x +4)
  engine::Ref<engine::Collider> playerCollider;  // the hero's collider; half its width keeps it inside
  float camScale = 1.f;  // speedLeftRight scaled for the screen's aspect, set at registration
  engine::Ref<engine::Transform> currentTarget;  // the object shifted: this component's own
  bool fingerSystemOk = false;                   // the drag gesture is registered
  std::shared_ptr<engine::PanGesture> PanGesture;

  // The drag handler: one state update of the pan gesture.
  void PanGestureStateUpdated(engine::PanGesture& gesture);
  // camScale from speedLeftRight and the main camera's aspect (width / height).
  void calculateCamscale();

 protected:
  // Registers the gesture lazily, the first physics step that steering is allowed.
  void OnFixedUpdate() override;
  void OnDisable() override;

 private:
  engine::SubscriptionId _subscription = 0;
};
