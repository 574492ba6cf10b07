#pragma once
// How much game time a frame advances and how many fixed steps it owes.

namespace engine {

struct FrameAdvance {
  double unscaledDelta = 0;  // seconds of host clock since the previous frame
  double scaledDelta = 0;    // seconds of game time this frame (clamped, times the time scale)
  int fixedSteps = 0;        // fixed steps to run this frame
};

class FrameTimer {
 public:
  static constexpr double kFixedStep = 0.02;  // seconds; 50 physics steps per second
  // A hitch (a breakpoint, a slow load) may owe at most this much game time, so it cannot snowball
  // into hundreds of fixed steps.
  static constexpr double kMaxScaledDelta = 0.333;
  static constexpr int kMaxFixedStepsPerFrame = 17;  // ceil(kMaxScaledDelta / kFixedStep)

  FrameAdvance Advance(double unscaledDelta, double timeScale);

  // Game time owed to fixed steps but not yet stepped, in seconds (under one step).
  double Leftover() const { return accumulator_; }
  void Reset() { accumulator_ = 0; }

 private:
  double accumulator_ = 0;
};

}  // namespace engine
