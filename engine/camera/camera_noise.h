#pragma once
// Shake for a virtual camera on the same object: a smooth wobble of position and rotation. The
// gains scale the profile; both are 0 at rest, and the hit shake sets them to about 0.5 for half
// a second.
#include "engine/camera/virtual_camera.h"
#include "engine/scene/component.h"

namespace engine {

class CameraNoise : public Component {
 public:
  float amplitudeGain = 0.f;  // 1 is the full profile below
  float frequencyGain = 0.f;  // 1 is the profile's frequency
  // The profile at gain 1.
  float positionAmplitude = 0.25f;  // units
  float rotationAmplitude = 2.f;    // degrees
  float frequency = 18.f;           // wobbles per second of game time

  // Adds this frame's wobble to `pose`.
  void Apply(CameraPose& pose) const;

 protected:
  void OnUpdate() override;

 private:
  double phase_ = 0;  // cycles, advanced by game time times the frequency gain
};

}  // namespace engine
