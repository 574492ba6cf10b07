#pragma once
// Internal: what a tween handle and the runner share.
#include <functional>

#include "engine/tween/ease.h"

namespace engine::detail {

struct TweenState {
  float from = 0, to = 0;
  double duration = 0;  // seconds of unscaled time
  Ease ease = Ease::Linear;
  std::function<void(float)> setter;
  std::function<void()> onStart, onPlay, onComplete;

  double elapsed = 0;  // seconds since the run's beginning
  float value = 0;     // last value applied
  bool playing = false;
  bool complete = false;
  bool started = false;  // this run's start callback ran
  bool released = false;
  bool enlisted = false;  // in the runner's list

  void Apply(float v);
  // Reaches the end: end value, then completion.
  void Finish();
  // One frame's step of `seconds`.
  void Step(double seconds);
};

}  // namespace engine::detail
