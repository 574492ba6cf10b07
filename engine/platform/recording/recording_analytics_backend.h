#pragma once
// For tests: an analytics back end that keeps every record in memory.
#include <vector>

#include "engine/platform/mobile/analytics_backend.h"

namespace engine {

class RecordingAnalyticsBackend : public AnalyticsBackend {
 public:
  // Makes a fake back end the current engine's and returns it (it lives as long as the engine or
  // until another back end is installed).
  static RecordingAnalyticsBackend& Install();

  void Initialize() override { ++initializations; }
  void Send(const AnalyticsRecord& record) override { records.push_back(record); }

  int initializations = 0;
  std::vector<AnalyticsRecord> records;  // in the order sent
};

}  // namespace engine
