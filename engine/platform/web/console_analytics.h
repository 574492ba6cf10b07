#pragma once
// The browser build's analytics back end: each record as the line the desktop's analytics.jsonl
// would hold, written to the browser's console after "analytics: ".
#include "engine/platform/mobile/analytics_backend.h"

namespace engine {

class ConsoleAnalytics : public AnalyticsBackend {
 public:
  void Initialize() override;
  void Send(const AnalyticsRecord& record) override;
};

}  // namespace engine
