/*
 * Maps a tween's progress to a value by picking the tweeny curve for an Ease and running it
 * between two end values.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <cstdint>  // tweeny's headers use the fixed-width types without including it

#include <tweeny/tweeny.h>

namespace engine {

namespace {
template <class Curve>
float Run(const Curve& curve, float from, float to, float p) {
  return curve.run(p, from, to);
}
}  // namespace

float Evaluate(Ease ease, float from, float to, float progress) {
  // Progress outside 0 to 1 is pinned to the ends, so 1.2 evaluates like 1. The result is not
  // clamped: OutBack runs past `to` before settling on it.
  float p = std::clamp(progress, 0.f, 1.f);
  using E = tweeny::easing;
  switch (ease) {
    case Ease::Linear:
      return Run(E::linear, from, to, p);
    case Ease::InQuad:
      return Run(E::quadraticIn, from, to, p);
    case Ease::OutQuad:
      return Run(E::quadraticOut, from, to, p);
    case Ease::InOutQuad:
      return Run(E::quadraticInOut, from, to, p);
    case Ease::InCubic:
      return Run(E::cubicIn, from, to, p);
    case Ease::OutCubic:
      return Run(E::cubicOut, from, to, p);
    case Ease::InOutCubic:
      return Run(E::cubicInOut, from, to, p);
    case Ease::OutBack:
      return Run(E::backOut, from, to, p);
    case Ease::OutBounce:
      return Run(E::bounceOut, from, to, p);
    case Ease::InOutSine:
      return Run(E::sinusoidalInOut, from, to, p);
  }
  // Reached only by an Ease value that matches no case.
  return Run(E::linear, from, to, p);
}

}  // namespace engine
