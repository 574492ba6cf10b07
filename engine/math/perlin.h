#pragma once
// Smooth gradient noise for things that should wobble without looking random from frame to frame:
// a water surface, a flag, a camera's drift.
//
//   float height = engine::Mathf::PerlinNoise(x * 0.1f, t * 0.5f);  // 0..1, 0.5 on average
//
// The noise repeats every 256 units on each axis and is the same in every run (no seed). Nearby
// points give nearby values; at whole-numbered points it is exactly 0.5.
namespace engine {

struct Mathf {
  // Two-dimensional Perlin noise in 0..1 (the raw gradient noise, -1..1, mapped and clamped).
  static float PerlinNoise(float x, float y);
};

}  // namespace engine
