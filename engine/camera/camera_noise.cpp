/*
 * Advances a phase by game time and turns it into six sine sums, three for position and three for
 * rotation, which shift a camera pose in its own frame.
 */
#include "engine/camera/camera_noise.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/engine.h"

namespace engine {

namespace {
// Sums of unrelated sines: smooth, never repeating quickly, identical on every run.
float Wobble(double phase, double a, double b) {
  double t = phase * glm::two_pi<double>();
  return static_cast<float>(0.6 * std::sin(t * a + b) + 0.4 * std::sin(t * a * 2.31 + b * 1.7));
}
}  // namespace

void CameraNoise::OnUpdate() {
  // Adding up steps, rather than multiplying total time by the gain, lets frequencyGain change
  // mid-shake without a jump.
  phase_ += Time::deltaTime() * frequency * frequencyGain;
}

void CameraNoise::Apply(CameraPose& pose) const {
  if (amplitudeGain == 0.f) return;
  float p = positionAmplitude * amplitudeGain, r = glm::radians(rotationAmplitude * amplitudeGain);
  glm::vec3 offset{Wobble(phase_, 1.0, 0.3), Wobble(phase_, 1.13, 1.9), Wobble(phase_, 0.87, 4.1)};
  pose.position += pose.rotation * (offset * p);
  glm::vec3 angles{Wobble(phase_, 0.93, 2.7), Wobble(phase_, 1.07, 5.3), Wobble(phase_, 1.21, 0.9)};
  pose.rotation = pose.rotation * glm::quat(angles * r);
}

}  // namespace engine
