// The shared random generator's ranges.
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/application/random.h"

namespace {

using engine::Random;

TEST(Random, FloatRangeIncludesBothEnds) {
  Random::InitState(7);
  // Both start outside the range, so the first draw replaces them.
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 20000; ++i) {
    float v = Random::Range(-20.f, 20.f);
    ASSERT_GE(v, -20.f);
    ASSERT_LE(v, 20.f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // The outer 0.1 at each end is 1/400 of the width of 40, so evenly spread draws would put about
  // 50 of the 20000 there.
  EXPECT_LT(lo, -19.9f);
  EXPECT_GT(hi, 19.9f);
  EXPECT_EQ(Random::Range(2.f, 2.f), 2.f);
}

TEST(Random, IntegerRangeExcludesTheTopAndGivesTheBottomWhenEmpty) {
  Random::InitState(7);
  std::set<int> seen;
  // With four possible values, 1000 draws make a missing one very unlikely.
  for (int i = 0; i < 1000; ++i) seen.insert(Random::Range(3, 7));
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
  for (auto [a, b] : {std::pair{5, 5}, std::pair{5, 2}, std::pair{-1, -3}}) EXPECT_EQ(Random::Range(a, b), a);
  EXPECT_EQ(Random::Range(0, 1), 0);
}

TEST(Random, TheSameSeedRepeatsTheSameSequence) {
  Random::InitState(99);
  std::vector<float> first;
  for (int i = 0; i < 10; ++i) first.push_back(Random::Value());
  Random::InitState(99);
  // Exact equality is meant: the same seed must give identical floats.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Value(), first[static_cast<std::size_t>(i)]);
}

}  // namespace
