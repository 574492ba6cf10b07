/*
 * Turns each horizontal pan delta into a clamped shift of this object's local x. Registration is
 * polled from the physics step because steering starts switched off; fingerSystemOk then blocks a
 * second registration. OnDisable undoes the registration and clears the flag, so a component
 * enabled again registers afresh with a new gesture. Between the two, updates arrive through the
 * subscription, and isMoveAllowed is checked on each one.
 */
#include "game/gameplay/ko_player_touch_move.h"

#include <algorithm>

#include "engine/input/device_units.h"
#include "engine/input/gesture_manager.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

namespace {
// The reference screen is 9:16; the factor is 0.562 (not 0.5625) so a 9:16 screen gives slightly
// less than speedLeftRight.
constexpr float kAspectFactor = 0.562f;
}  // namespace

void KoPlayerTouchMove::OnFixedUpdate() {
  if (fingerSystemOk || !isMoveAllowed) return;
  currentTarget = &GetTransform();
  PanGesture = std::make_shared<engine::PanGesture>();
  _subscription =
      PanGesture->StateUpdated.Subscribe([this](engine::PanGesture& g) { PanGestureStateUpdated(g); });
  engine::GestureManager::Instance()->Add(PanGesture);
  fingerSystemOk = true;
  // Worked out once per registration, so a later change of aspect or speedLeftRight has no effect
  // until this runs again.
  calculateCamscale();
}

void KoPlayerTouchMove::OnDisable() {
  if (!fingerSystemOk) return;
  if (PanGesture) {
    PanGesture->StateUpdated.Unsubscribe(_subscription);
    // The manager may already be gone at teardown, hence the question before reaching for it.
    if (engine::GestureManager::HasInstance()) engine::GestureManager::Instance()->Remove(PanGesture);
  }
  PanGesture.reset();
  fingerSystemOk = false;
}

void KoPlayerTouchMove::calculateCamscale() {
  float aspect = 0.f;
  if (engine::Camera* main = engine::Camera::Main()) aspect = main->Aspect();
  // Written as a negation so that a NaN aspect also falls through to the screen size.
  if (!(aspect > 0.f)) {
    glm::ivec2 screen = engine::Input::ScreenSize();
    aspect = screen.y > 0 ? static_cast<float>(screen.x) / static_cast<float>(screen.y) : 9.f / 16.f;
  }
  // A narrower screen gets a larger scale: with speed 5, 9:16 gives about 5.0 and 9:20 (0.45)
  // about 6.2.
  camScale = static_cast<float>(speedLeftRight) * kAspectFactor / aspect;
}

void KoPlayerTouchMove::PanGestureStateUpdated(engine::PanGesture& gesture) {
  float pixels = gesture.DeltaX();
  if (pixels == 0.f || !isMoveAllowed) return;
  engine::Transform* target = currentTarget.Get();
  if (target == nullptr) return;
  // Device-independent units are pixels at 160 DPI; dividing by that gives inches of finger travel.
  float inches = engine::DeviceUnits::FromPixels(pixels) / engine::DeviceUnits::kReferenceDpi;
  // At scale 5, half an inch of travel shifts 2.5 units; maxMove caps a sudden jump.
  float d = std::clamp(inches * camScale, -maxMove, maxMove);
  glm::vec3 local = target->LocalPosition();
  float x = local.x + d;
  float h = 0.f;
  if (engine::Collider* collider = playerCollider.Get()) h = collider->GetBounds().extents.x;
  // With the marker at -4 and a half width of 0.5, x stops at -3.5. Without a collider h is 0 and
  // the centre may reach the marker.
  if (engine::Transform* left = leftStopZone.Get(); left && x < left->LocalPosition().x + h) {
    x = left->LocalPosition().x + h;
  } else if (engine::Transform* right = rightStopZone.Get(); right && x > right->LocalPosition().x - h) {
    x = right->LocalPosition().x - h;
  }
  local.x = x;
  target->SetLocalPosition(local);
}
