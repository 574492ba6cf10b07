#pragma once
// The analytics service: a component placed in a scene (the game looks for it with
// FindFirstObjectOfType<AnalyticsService>() and adds one when there is none). After Initialize it
// sends progression and design events to the engine's analytics back end: on the desktop one
// JSON line per event in analytics.jsonl in the persistent data folder.
//
// Events before Initialize are refused with one error line: queueing them until the service is up
// is the caller's business.
#include <cstdint>
#include <string>

#include "engine/platform/mobile/analytics_backend.h"
#include "engine/scene/component.h"

namespace engine {

class AnalyticsService : public Component {
 public:
  // Starts the service; a second call does nothing.
  void Initialize();
  bool IsInitialized() const { return initialized_; }

  void ProgressionEvent(ProgressionStatus status, const std::string& progress);
  void ProgressionEvent(ProgressionStatus status, const std::string& progress, std::int32_t score);
  void DesignEvent(const std::string& name);
  void DesignEvent(const std::string& name, float value);

 private:
  void Send(const AnalyticsRecord& record);
  bool initialized_ = false;
};

}  // namespace engine
