#pragma once
// The local-notification operations of the mobile-services platform, as the game's reminder
// uses them: grant consent, initialise, ask whether initialised, cancel everything pending, and
// schedule a notification after a delay (or at a time) with a repeat.
//
// Every operation but IsInitialized refuses, with one error line, while the mobile-services
// runtime is not initialised; scheduling and cancelling also refuse (one error line) until the
// service itself is initialised. A notification delivered while the game runs raises Delivered
// on the main thread inside a frame.
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/event.h"
#include "engine/platform/mobile/notification.h"

namespace engine {

class LocalNotifications {
 public:
  static void GrantDataPrivacyConsent();
  static void Initialize();
  // False while the runtime or the service is not initialised (no error line: it is a question).
  static bool IsInitialized();
  static void CancelAllPending();
  // Fires once `delay` from now (whole seconds, at least 0), then again by `repeat`. Returns the
  // notification's id, or nothing when refused.
  static std::optional<std::int64_t> Schedule(const NotificationContent& content, std::chrono::seconds delay,
                                              NotificationRepeat repeat = NotificationRepeat::None);
  static std::optional<std::int64_t> ScheduleAt(const NotificationContent& content, NotificationTime fireTime,
                                                NotificationRepeat repeat = NotificationRepeat::None);
  // What is scheduled and has not fired yet (a daily one stays, with its next time).
  static std::vector<ScheduledNotification> Pending();

  // Raised when a notification is shown while the game runs.
  static Event<ScheduledNotification>& Delivered();
};

}  // namespace engine
