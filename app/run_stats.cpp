/*
 * Sorts values into buckets by their logarithm and finds a quantile by adding up the counts until
 * its rank is reached, so no value is stored. RunStats fills three such histograms, one sample per
 * frame in each, and Summary reads them.
 */
#include "app/run_stats.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace app {

namespace {
constexpr double kSmallest = 1e-3;
const double kStep = std::log(1.01);
}  // namespace

void LogHistogram::Add(double value) {
  ++count_;
  max_ = std::max(max_, value);
  // Negated so that NaN lands here too instead of reaching the integer cast.
  if (!(value >= kSmallest)) {
    ++zeros_;
    return;
  }
  // For 1.0 this is ln(1000) / ln(1.01), about 694.2, so bucket 694; its middle is about 1.003.
  // Values beyond the range go into the last bucket.
  const int bucket = static_cast<int>(std::log(value / kSmallest) / kStep);
  ++buckets_[static_cast<std::size_t>(std::clamp(bucket, 0, kBuckets - 1))];
}

double LogHistogram::Quantile(double q) const {
  if (count_ == 0) return 0;
  // The value of rank ceil(q * count), counted from 1, as in a sorted list.
  const auto rank =
      std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(q * static_cast<double>(count_))));
  std::int64_t seen = zeros_;
  if (seen >= rank) return 0;
  for (int i = 0; i < kBuckets; ++i) {
    seen += buckets_[static_cast<std::size_t>(i)];
    // The middle of the bucket, never above the largest value seen.
    if (seen >= rank) return std::min(max_, kSmallest * std::exp((i + 0.5) * kStep));
  }
  return max_;
}

void RunStats::AddFrame(double workMilliseconds, int drawCalls, std::int64_t triangles) {
  work_.Add(workMilliseconds);
  drawCalls_.Add(drawCalls);
  triangles_.Add(static_cast<double>(triangles));
}

std::string RunStats::Summary() const {
  return fmt::format(
      "stats: {} frames; frame work {:.3f} ms median, {:.3f} ms p99, {:.3f} ms max; draw calls {:.0f} "
      "median, "
      "{:.0f} max; triangles {:.0f} median, {:.0f} max",
      work_.Count(), work_.Quantile(0.5), work_.Quantile(0.99), work_.Max(), drawCalls_.Quantile(0.5),
      drawCalls_.Max(), triangles_.Quantile(0.5), triangles_.Max());
}

}  // namespace app
