#pragma once
// For tests: a notification service that records every call, keeps the schedule in memory on a
// clock the test sets, and delivers only when the test says so.
#include <string>
#include <vector>

#include "engine/platform/mobile/notification_service.h"

namespace engine {

class RecordingNotificationService : public NotificationService {
 public:
  // Makes a fake service the current engine's and returns it (it lives as long as the engine or
  // until another service is installed).
  static RecordingNotificationService& Install();

  void GrantDataPrivacyConsent() override;
  void Initialize() override;
  bool IsInitialized() const override { return initialized; }
  void CancelAllPending() override;
  std::int64_t Schedule(const NotificationContent& content, NotificationTime fireTime,
                        NotificationRepeat repeat) override;
  std::vector<ScheduledNotification> Pending() const override { return pending; }
  NotificationTime Now() const override { return now; }

  // Delivers the pending notification `id` as if its time had come: raises Delivered, then drops
  // a one-off notification or moves a daily one to its next day after `now`. False for an unknown id.
  bool Deliver(std::int64_t id);

  // "GrantDataPrivacyConsent", "Initialize", "CancelAllPending", "Schedule" in call order.
  std::vector<std::string> calls;
  bool consent = false;
  bool initialized = false;
  bool initializeSucceeds = true;  // false: Initialize leaves the service not initialised
  NotificationTime now = NotificationTime(std::chrono::seconds(1'767'225'600));  // 2026-01-01 00:00 UTC
  std::vector<ScheduledNotification> pending;                                    // in the order scheduled
  std::int64_t nextId = 1;
};

}  // namespace engine
