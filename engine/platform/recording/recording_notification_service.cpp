/*
 * Holds the schedule in `pending`: Schedule adds to it, CancelAllPending empties it, and Deliver
 * takes out or moves one entry. No timer runs here, so a test drives delivery by id.
 */
#include "engine/platform/recording/recording_notification_service.h"

#include <algorithm>

#include "engine/platform/mobile/platform_services.h"

namespace engine {

RecordingNotificationService& RecordingNotificationService::Install() {
  return static_cast<RecordingNotificationService&>(
      PlatformServices::Get().Install(std::make_unique<RecordingNotificationService>()));
}

void RecordingNotificationService::GrantDataPrivacyConsent() {
  calls.emplace_back("GrantDataPrivacyConsent");
  consent = true;
}

void RecordingNotificationService::Initialize() {
  calls.emplace_back("Initialize");
  // A failed attempt is still recorded, and it does not undo an earlier success.
  if (initializeSucceeds) initialized = true;
}

void RecordingNotificationService::CancelAllPending() {
  calls.emplace_back("CancelAllPending");
  pending.clear();
}

std::int64_t RecordingNotificationService::Schedule(const NotificationContent& content,
                                                    NotificationTime fireTime, NotificationRepeat repeat) {
  calls.emplace_back("Schedule");
  pending.push_back({nextId, fireTime, repeat, content});
  // The entry took the id before this increment: the first is 1, and cancelling does not make ids
  // start again.
  return nextId++;
}

bool RecordingNotificationService::Deliver(std::int64_t id) {
  auto it = std::find_if(pending.begin(), pending.end(), [id](const auto& n) { return n.id == id; });
  if (it == pending.end()) return false;
  // Copied first, because the entry is moved or erased before the raise and listeners must get the
  // time it was due.
  ScheduledNotification delivered = *it;
  if (it->repeat == NotificationRepeat::Daily)
    it->fireTime = NextDailyFireTime(it->fireTime, std::max(now, it->fireTime));
  else
    pending.erase(it);
  PlatformServices::Get().notificationDelivered.Raise(delivered);
  return true;
}

}  // namespace engine
