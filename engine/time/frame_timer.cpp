#include "engine/time/frame_timer.h"

#include <algorithm>

namespace engine {

FrameAdvance FrameTimer::Advance(double unscaledDelta, double timeScale) {
  FrameAdvance out;
  out.unscaledDelta = std::max(0.0, unscaledDelta);
  out.scaledDelta = std::min(out.unscaledDelta * std::max(0.0, timeScale), kMaxScaledDelta);
  accumulator_ += out.scaledDelta;
  // The tolerance absorbs rounding, so 0.02 of owed time always yields exactly one step.
  constexpr double kTolerance = 1e-9;
  while (accumulator_ + kTolerance >= kFixedStep && out.fixedSteps < kMaxFixedStepsPerFrame) {
    accumulator_ -= kFixedStep;
    ++out.fixedSteps;
  }
  if (out.fixedSteps == kMaxFixedStepsPerFrame) accumulator_ = std::min(accumulator_, kFixedStep);
  accumulator_ = std::max(0.0, accumulator_);
  return out;
}

}  // namespace engine
