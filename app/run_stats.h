#pragma once
// The figures a run prints with --stats: the wall time of each frame's work (median, 99th
// percentile, maximum) and the renderer's draw calls and triangles per frame. The values go into
// fixed histograms of about 1 % steps, so a run of any length keeps the same memory.
#include <array>
#include <cstdint>
#include <string>

namespace app {

// Positive values from 1e-3 to about 1e9 in steps of 1 %; smaller ones count as 0.
class LogHistogram {
 public:
  void Add(double value);
  // The value below which a fraction `q` (0 to 1) of the values lie, to within a step; 0 when empty.
  double Quantile(double q) const;
  double Max() const { return max_; }
  std::int64_t Count() const { return count_; }

 private:
  static constexpr int kBuckets = 2800;
  std::array<std::int64_t, kBuckets> buckets_{};
  std::int64_t zeros_ = 0;
  std::int64_t count_ = 0;
  double max_ = 0;
};

class RunStats {
 public:
  void AddFrame(double workMilliseconds, int drawCalls, std::int64_t triangles);
  // One line: "stats: 1200 frames; frame work 0.31 ms median, 0.85 ms p99, 2.10 ms max; draw calls
  // 42 median, 61 max; triangles 18200 median, 25400 max".
  std::string Summary() const;

 private:
  LogHistogram work_, drawCalls_, triangles_;
};

}  // namespace app
