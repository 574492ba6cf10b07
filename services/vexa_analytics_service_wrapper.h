#pragma once
// The game's side of the analytics service. Events reported before the service is initialised are
// queued and sent, in the order they came, when it is; once consent has been refused every event
// is dropped for good, the queued ones included.
//
//   not initialised (events queued) --Initialize(true)--> initialised (events sent at once)
//                                   --Initialize(false)-> disabled (events dropped)
//
// The service is the engine's AnalyticsService component, on an object named "AnalyticsService"
// that is kept across scene changes (it is made in the splash scene, which goes at the end of the
// start-up).
#include <cstdint>
#include <memory>
#include <optional>
#include <queue>
#include <string>

#include "engine/platform/mobile/analytics_backend.h"

namespace engine {
class AnalyticsService;
}

// One event waiting for the analytics service.
class AnalyticsServiceEvent {
 public:
  virtual ~AnalyticsServiceEvent() = default;
  // Sends the event to the analytics service.
  virtual void Track() = 0;
};

class VexaAnalyticsServiceWrapper {
 public:
  VexaAnalyticsServiceWrapper() = delete;

  static constexpr const char* kServiceObjectName = "AnalyticsService";

  class ProgressEvent : public AnalyticsServiceEvent {
   public:
    ProgressEvent(engine::ProgressionStatus status, std::string progress, std::optional<std::int32_t> score)
        : status(status), progress(std::move(progress)), score(score) {}
    void Track() override;

    engine::ProgressionStatus status;
    std::string progress;
    std::optional<std::int32_t> score;  // sent only when present
  };

  class DesignEvent : public AnalyticsServiceEvent {
   public:
    DesignEvent(std::string eventName, std::optional<float> eventValue)
        : eventName(std::move(eventName)), eventValue(eventValue) {}
    void Track() override;

    std::string eventName;
    std::optional<float> eventValue;  // sent only when present
  };

  // With consent: finds or creates the service and initialises it, then sends the queued events in
  // arrival order. Without: Disable(). Returns whether the service is initialised afterwards.
  static bool Initialize(bool consent);
  static void TrackProgressEvent(engine::ProgressionStatus status, const std::string& progress,
                                 std::optional<std::int32_t> score = std::nullopt);
  static void TrackDesignEvent(const std::string& eventName, std::optional<float> value = std::nullopt);
  // No consent: from now on every event is dropped, and the queue is emptied.
  static void Disable();
  // The first service component of the loaded scenes (its object renamed "AnalyticsService"), or a
  // new object of that name with one; kept across scene changes, and initialised.
  static void InstantiateAnalyticsService();

  static bool IsInitialized() { return _isInitialized; }
  static bool IsDisabled() { return _isDisabled; }
  static std::size_t QueuedCount() { return QueuedEvents().size(); }

  static void ResetStatics();

 private:
  friend class ProgressEvent;
  friend class DesignEvent;

  static void Log(const std::string& message);
  static void Enqueue(std::unique_ptr<AnalyticsServiceEvent> event);
  static std::queue<std::unique_ptr<AnalyticsServiceEvent>>& QueuedEvents();
  // The service the events go to; null (with an error line) when there is none.
  static engine::AnalyticsService* Service();

  static inline bool _isInitialized = false;
  static inline bool _isDisabled = false;
};
