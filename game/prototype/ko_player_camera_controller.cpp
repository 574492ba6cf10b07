/*
 * Keeps one of two virtual cameras in front, chosen through SetCamState or flipped when the toggle
 * key is released.
 */
#include "game/prototype/ko_player_camera_controller.h"

#include "engine/input/input.h"

namespace {

void BringToFront(const engine::Ref<engine::VirtualCamera>& camera) {
  if (camera) camera->BringToFront();
}

}  // namespace

void KoPlayerCameraController::SetCamState(CameraState state) {
  camState = state;
  if (state == CameraState::Game) BringToFront(vcam2);
  if (state == CameraState::Idle) BringToFront(vcam1);
}

void KoPlayerCameraController::OnStart() {
  camState = CameraState::Idle;
  BringToFront(vcam1);
}

void KoPlayerCameraController::OnUpdate() {
  if (!engine::Input::GetKeyUp(kToggleKey)) return;
  // Any stored value other than Idle flips to Idle, so the key also leads out of a value that
  // moves no camera.
  SetCamState(camState == CameraState::Idle ? CameraState::Game : CameraState::Idle);
}
