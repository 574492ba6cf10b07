/*
 * Checks the game's notification requests and passes them to the engine's notification service.
 * Requests go through the local Require, which demands the mobile-services runtime and, for
 * scheduling and cancelling, an initialised service too. A refusal comes back as an empty result
 * or as no effect.
 */
#include "engine/platform/mobile/local_notifications.h"

#include "engine/core/log.h"
#include "engine/platform/mobile/mobile_services.h"
#include "engine/platform/mobile/notification_service.h"
#include "engine/platform/mobile/platform_services.h"

namespace engine {

namespace {
// The service, when the runtime and (if `needsService`) the service itself are initialised;
// otherwise one error line naming `operation` and null.
NotificationService* Require(std::string_view operation, bool needsService) {
  // The runtime is checked first, so when both are down only that refusal is reported and the
  // service is not looked up.
  if (!MobileServices::Require(operation)) return nullptr;
  NotificationService& service = PlatformServices::Get().Notifications();
  if (needsService && !service.IsInitialized()) {
    Log::Errorf("{}: refused, the notification service is not initialised", operation);
    return nullptr;
  }
  return &service;
}
}  // namespace

void LocalNotifications::GrantDataPrivacyConsent() {
  if (auto* s = Require("notifications: grant data-privacy consent", false)) s->GrantDataPrivacyConsent();
}

void LocalNotifications::Initialize() {
  // Passes false because this is the call that initialises the service; demanding an initialised
  // one would refuse it forever.
  if (auto* s = Require("notifications: initialise", false)) s->Initialize();
}

bool LocalNotifications::IsInitialized() {
  // Asks IsInitialized instead of Require, so a mere question logs no error.
  return MobileServices::IsInitialized() && PlatformServices::Get().Notifications().IsInitialized();
}

void LocalNotifications::CancelAllPending() {
  if (auto* s = Require("notifications: cancel all pending", true)) s->CancelAllPending();
}

std::optional<std::int64_t> LocalNotifications::Schedule(const NotificationContent& content,
                                                         std::chrono::seconds delay,
                                                         NotificationRepeat repeat) {
  auto* s = Require("notifications: schedule", true);
  if (s == nullptr) return std::nullopt;
  // Zero is accepted and gives a fire time of now.
  if (delay.count() < 0) {
    Log::Errorf("notifications: schedule: refused, the delay is negative ({} s)", delay.count());
    return std::nullopt;
  }
  // The delay is added to the service's own clock, not the system's, so a replaced clock also
  // governs relative times. A delay of 90 s at 12:00:00 gives 12:01:30.
  return s->Schedule(content, s->Now() + delay, repeat);
}

std::optional<std::int64_t> LocalNotifications::ScheduleAt(const NotificationContent& content,
                                                           NotificationTime fireTime,
                                                           NotificationRepeat repeat) {
  auto* s = Require("notifications: schedule", true);
  if (s == nullptr) return std::nullopt;
  // A time in the past is passed on unchanged; the desktop service delivers it at its next tick.
  return s->Schedule(content, fireTime, repeat);
}

std::vector<ScheduledNotification> LocalNotifications::Pending() {
  // Works before the service is initialised. An empty list can mean a refusal as well as an empty
  // schedule.
  auto* s = Require("notifications: pending", false);
  return s ? s->Pending() : std::vector<ScheduledNotification>{};
}

Event<ScheduledNotification>& LocalNotifications::Delivered() {
  return PlatformServices::Get().notificationDelivered;
}

}  // namespace engine
