#pragma once
// Easing curves for tweens; the curves themselves come from the tweeny library.
namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  OutBack,
  OutBounce,
  InOutSine
};

// The eased value between `from` and `to` at `progress` in [0, 1].
float Evaluate(Ease ease, float from, float to, float progress);

}  // namespace engine
