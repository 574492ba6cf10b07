#pragma once
// A two-view camera switch for the prototype's scenes: the idle view (vcam1) and the game view
// (vcam2), given the same priority, one of them brought to the front by CamState. Releasing the
// space key flips between the two, so a developer at a keyboard can look from the other view at any
// moment; without a keyboard it stays on whatever was last written (the idle view at first).
//
//   switcher->vcam1 = idleView; switcher->vcam2 = gameView;   // both priority 10
//   switcher->SetCamState(CameraState::Game);                 // the game view goes live
//
// It belongs to the camera holder's singleton family (its base is CamController's), but it is never
// that singleton's instance and leaves the holder's bookkeeping alone: its creation, enable,
// destruction and quit handlers do not call the base versions. (The base's would remember this
// object as the holder, and destroying the switch would make the holder's type count as shutting
// down, so CamController::Instance() would stop finding the holder.)
#include "core/singletons/vexa_singleton.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/ref.h"
#include "game/prototype/cam_controller.h"

class KoPlayerCameraController : public VexaSingleton<CamController> {
 public:
  engine::Ref<engine::VirtualCamera> vcam1;  // the idle view: before the run and after the finish
  engine::Ref<engine::VirtualCamera> vcam2;  // the game view: while running

  CameraState CamState() const { return camState; }
  // Game brings vcam2 to the front, Idle vcam1; any other value is stored and moves no camera.
  void SetCamState(CameraState state);

  static constexpr const char* kToggleKey = "space";

 protected:
  // None of these call the base versions (see above).
  void OnCreate() override {}
  void OnEnable() override {}
  void OnDestroy() override {}
  void OnQuit() override {}
  void OnStart() override;  // the idle view first
  void OnUpdate() override;

 private:
  CameraState camState = CameraState::Idle;
};
