#include "services/ko_notification.h"

#include <string>

#include "core/settings/vexa_strings.h"
#include "engine/core/log.h"
#include "engine/platform/application/date_time.h"
#include "engine/platform/mobile/local_notifications.h"
#include "engine/platform/mobile/notification_service.h"
#include "engine/platform/mobile/platform_services.h"

namespace {
constexpr const char* kIcon = "ic_stat_quorrel_icon";  // an image resource of the application package

// The local hour of the notification service's wall clock: the reminder's delay is counted from
// that clock, so the hour that chooses it must come from the same instant.
int LocalHourNow() {
  const engine::NotificationTime now = engine::PlatformServices::Get().Notifications().Now();
  // The clock counts seconds from the Unix epoch; DateTime wants ticks from its own origin, hence
  // the scaling and the added offset.
  const std::int64_t ticks =
      engine::DateTime::kUnixEpochTicks + now.time_since_epoch().count() * engine::DateTime::kTicksPerSecond;
  return engine::DateTime(ticks, engine::DateTimeKind::Utc).ToLocalTime().Hour();
}
}  // namespace

void KoNotification::OnStart() {
  engine::LocalNotifications::GrantDataPrivacyConsent();
  engine::LocalNotifications::Initialize();
  // A failed initialisation is only logged; the base start still runs.
  if (!engine::LocalNotifications::IsInitialized()) engine::Log::Info("Dont init Notifications!!!");
  VexaSingleton::OnStart();
}

std::chrono::hours KoNotification::ReminderDelay(int localHour) {
  // The sum is not wrapped at 24, so late hours stay above 22: 20 gives 24 and 12 hours (08:xx),
  // while 8 gives 12 and 4 hours.
  const int inFourHours = localHour + 4;
  return (inFourHours > 22 || inFourHours <= 11) ? std::chrono::hours(12) : std::chrono::hours(4);
}

void KoNotification::PushLocalNotifications(int _reward) {
  // Must precede Schedule, or it would cancel the new reminder too.
  engine::LocalNotifications::CancelAllPending();
  const engine::NotificationContent content = notificationContent(_reward);
  engine::LocalNotifications::Schedule(content, ReminderDelay(LocalHourNow()),
                                       engine::NotificationRepeat::Daily);
}

engine::NotificationContent KoNotification::notificationContent(int _reward) const {
  engine::NotificationContent content;
  // In the player's language; the subtitle names the level waiting to be played.
  content.title = VexaStrings::Get("notification.title");
  content.subtitle = VexaStrings::Format("notification.subtitle", _reward);
  content.body = VexaStrings::Get("notification.body");
  content.userInfo = nlohmann::ordered_json::object();
  content.userInfo["string"] = "OK";
  content.userInfo["bool"] = true;
  content.smallIcon = kIcon;
  content.largeIcon = kIcon;
  return content;
}
