#pragma once
// A local-notification service as the platform drives it: consent, initialisation, cancelling
// everything pending, scheduling with a repeat, and delivery (LocalNotifications::Deliver) when a
// notification's time has come while the game runs.
//
// The game talks to it only through the LocalNotifications facade; one is installed per engine
// in PlatformServices (the desktop one by default, RecordingNotificationService in tests).
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/platform/mobile/notification.h"

namespace engine {

class NotificationService {
 public:
  virtual ~NotificationService() = default;

  virtual void GrantDataPrivacyConsent() = 0;
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;
  // Removes every notification this application scheduled that has not fired yet.
  virtual void CancelAllPending() = 0;
  // Schedules `content` to fire at `fireTime` and then again by `repeat`; returns its id.
  virtual std::int64_t Schedule(const NotificationContent& content, NotificationTime fireTime,
                                NotificationRepeat repeat) = 0;
  virtual std::vector<ScheduledNotification> Pending() const = 0;
  // The service's wall clock (the fake's can be set by hand).
  virtual NotificationTime Now() const = 0;
  // Once per frame in the frame's "platform" step; `hostNow` is the host clock in seconds since the engine
  // started (real in a window, simulated when headless).
  virtual void Tick(double /*hostNow*/) {}
};

}  // namespace engine
