/*
 * Samples PerlinNoise over wide grids and at chosen points to pin down its range, mean,
 * smoothness, period and answers to odd input. The tests share no state, and each calls the
 * function directly.
 */
#include "engine/math/perlin.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

using engine::Mathf;

TEST(PerlinNoise, StaysWithinZeroToOneAndUsesTheRange) {
  float lowest = 1.f, highest = 0.f;
  double sum = 0;
  int n = 0;
  // Steps of 0.37 and 0.41 land mostly between whole numbers, where the value is not fixed at 0.5.
  for (float x = -40.f; x < 40.f; x += 0.37f)
    for (float y = -40.f; y < 40.f; y += 0.41f, ++n) {
      const float v = Mathf::PerlinNoise(x, y);
      ASSERT_GE(v, 0.f) << x << ", " << y;
      ASSERT_LE(v, 1.f) << x << ", " << y;
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
      sum += v;
    }
  EXPECT_LT(lowest, 0.2f);
  EXPECT_GT(highest, 0.8f);
  EXPECT_NEAR(sum / n, 0.5, 0.05);
}

TEST(PerlinNoise, IsOneHalfOnTheLatticeAndSmoothBetween) {
  for (float x : {-3.f, 0.f, 1.f, 17.f, 300.f})
    for (float y : {-1.f, 0.f, 5.f}) EXPECT_FLOAT_EQ(Mathf::PerlinNoise(x, y), 0.5f) << x << ", " << y;
  // A step of 0.001 never moves the value by more than the gradient allows (about 2 per unit).
  for (float x = 0.f; x < 8.f; x += 0.05f) {
    const float here = Mathf::PerlinNoise(x, 2.3f);
    // At 2 per unit a step of 0.001 moves the value by 0.002, so 0.004 leaves room for rounding.
    EXPECT_LT(std::abs(Mathf::PerlinNoise(x + 0.001f, 2.3f) - here), 0.004f) << x;
    EXPECT_LT(std::abs(Mathf::PerlinNoise(x, 2.301f) - here), 0.004f) << x;
  }
}

TEST(PerlinNoise, RepeatsEvery256UnitsAndIsTheSameEachCall) {
  EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3.3f, 4.6f), Mathf::PerlinNoise(3.3f, 4.6f));
  // 3.25 + 256 = 259.25, and below 4.5 - 256 = -251.5, one period along each axis.
  EXPECT_NEAR(Mathf::PerlinNoise(3.25f, 4.5f), Mathf::PerlinNoise(259.25f, 4.5f), 1e-4f);
  EXPECT_NEAR(Mathf::PerlinNoise(3.25f, 4.5f), Mathf::PerlinNoise(3.25f, -251.5f), 1e-4f);
  EXPECT_NE(Mathf::PerlinNoise(3.3f, 4.6f), Mathf::PerlinNoise(4.6f, 3.3f));
}

TEST(PerlinNoise, OddInputsGiveTheMiddleValue) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_FLOAT_EQ(Mathf::PerlinNoise(std::nanf(""), 1.5f), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::PerlinNoise(inf, -inf), 0.5f);
  // Floats near 1e9 lie 64 apart, so the added 0.5 is lost.
  const float far = Mathf::PerlinNoise(1e9f + 0.5f, -1e9f);
  EXPECT_GE(far, 0.f);
  EXPECT_LE(far, 1.f);
}

}  // namespace
