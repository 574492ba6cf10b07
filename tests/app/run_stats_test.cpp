// The --stats figures: quantiles of the fixed histograms against the sorted values.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/run_stats.h"

namespace {

// The value of rank ceil(q * n) in the sorted list.
double Exact(std::vector<double> values, double q) {
  // The list is a by-value copy, so sorting it leaves the case's own values in their order.
  std::sort(values.begin(), values.end());
  // For ten values, q = 0.9 gives rank 9 and q = 0.99 gives ceil(9.9) = 10, the largest. q = 0
  // would give rank 0 and an index below the start, so the rank is raised to 1.
  const auto rank =
      std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size()))));
  return values[rank - 1];
}

TEST(LogHistogram, QuantilesAreWithinAStepOfTheSortedValues) {
  // A fixed seed repeats the same sequence on each run.
  std::mt19937 rng(3);
  struct Case {
    const char* what;
    std::vector<double> values;
  };
  std::vector<Case> cases;
  {
    std::lognormal_distribution<double> frameTimes(-1.0, 0.6);  // about 0.4 ms, a long tail
    Case c{"frame times", {}};
    for (int i = 0; i < 20000; ++i) c.values.push_back(frameTimes(rng));
    cases.push_back(c);
  }
  {
    std::uniform_int_distribution<int> calls(30, 90);
    Case c{"draw calls", {}};
    for (int i = 0; i < 5000; ++i) c.values.push_back(calls(rng));
    cases.push_back(c);
  }
  cases.push_back({"one value", {7.5}});
  cases.push_back({"mostly zero", {0, 0, 0, 0, 0, 0, 0, 0, 0, 12}});
  cases.push_back({"huge", {1e8, 2e8, 3e8}});
  for (const Case& c : cases) {
    app::LogHistogram h;
    for (double v : c.values) h.Add(v);
    EXPECT_EQ(h.Count(), static_cast<std::int64_t>(c.values.size())) << c.what;
    EXPECT_EQ(h.Max(), *std::max_element(c.values.begin(), c.values.end())) << c.what;
    for (double q : {0.0, 0.5, 0.9, 0.99, 1.0}) {
      const double want = Exact(c.values, q);
      // The tolerance is relative, 1.1 % of the exact value: 0.0825 for 7.5. Where the exact value
      // is 0 it is 0 as well, so zeros must come back exactly.
      EXPECT_NEAR(h.Quantile(q), want, want * 0.011) << c.what << " q=" << q;
    }
  }
  EXPECT_EQ(app::LogHistogram().Quantile(0.5), 0);
}

TEST(RunStats, TheSummaryNamesEveryFigure) {
  app::RunStats stats;
  // Frame i takes 0.01 * i ms, so rank 50 is 0.50 and rank 99 is 0.99. Draw calls cycle through
  // 41, 42 and 40, with median 41. The triangle median is 50000, and the pattern allows 49900 to
  // 50099 for the histogram's step.
  for (int i = 1; i <= 100; ++i) stats.AddFrame(0.01 * i, 40 + i % 3, 1000 * i);
  EXPECT_THAT(stats.Summary(),
              testing::MatchesRegex("stats: 100 frames; frame work 0.50. ms median, 0.99. ms p99, "
                                    "1.000 ms max; draw calls 41 median, 42 max; triangles "
                                    "(499|500)[0-9][0-9] median, 100000 max"));
}

}  // namespace
