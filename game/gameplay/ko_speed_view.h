#pragma once
// Speed you can see: the follow camera's view widens a little as the hero runs faster than its
// base speed, a few degrees through the combo speeds and more during a boost, and eases back when
// the run slows. It sits beside the follow camera and writes that camera's field of view each
// frame, so the camera rig shows (and blends) the widened view. Game time: a pause holds it.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class VirtualCamera;
}

class KoPlayerMove;

class KoSpeedView : public engine::Component {
 public:
  engine::Ref<engine::VirtualCamera> view;  // the follow camera whose view widens
  engine::Ref<KoPlayerMove> mover;          // whose speed is read
  float baseFieldOfView = 58.f;             // degrees at or below the base speed
  float baseSpeed = 20.f;                   // units per second: no widening
  float comboSpeed = 32.f;                  // the top combo speed: `comboWidening` more degrees
  float comboWidening = 6.f;                // degrees
  float boostSpeed = 100.f;                 // the boost's speed: `boostWidening` more degrees
  float boostWidening = 12.f;               // degrees
  float easing = 4.f;                       // per second: the share of the gap closed is 1 - e^(-easing t)

  // The field of view the speed asks for (degrees), before easing.
  float TargetFieldOfView(float speed) const;

 protected:
  void OnUpdate() override;
};
