/*
 * Holds scheduled notifications in a store and delivers those whose time has come. Tick drives the
 * work: it compares the fire times with the wall clock, DeliverDue updates the store and queues
 * the content, and Tick then shows the queue one toast at a time. Two clocks are in play: the wall
 * clock decides what is due, while the host time passed to Tick decides how long a toast stays.
 * Delivery waits for Initialize, but Schedule and CancelAllPending work on the store without
 * checking for it.
 */
#include "engine/platform/desktop/desktop_notification_service.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/platform/application/date_time.h"
#include "engine/platform/desktop/internal/notification_toast.h"
#include "engine/platform/mobile/platform_services.h"

namespace engine {

namespace {
void TraceEvent(const char* event, nlohmann::json fields = nlohmann::json::object()) {
  if (!Trace::Enabled()) return;
  fields["event"] = event;
  Trace::Write("notification", std::move(fields));
}
}  // namespace

DesktopNotificationService::DesktopNotificationService(std::filesystem::path file, WallClock clock)
    : store_(std::move(file)), clock_(std::move(clock)) {}

DesktopNotificationService::~DesktopNotificationService() = default;

NotificationTime DesktopNotificationService::Now() const {
  if (clock_) return clock_();
  // Through the platform's clock, which an input replay gives the recorded readings of.
  const std::int64_t unixTicks = DateTime::UtcNow().Ticks() - DateTime::kUnixEpochTicks;
  // The integer division drops fractions of a second, so this clock moves in whole seconds.
  return NotificationTime(std::chrono::seconds(unixTicks / DateTime::kTicksPerSecond));
}

void DesktopNotificationService::GrantDataPrivacyConsent() {
  consent_ = true;
  TraceEvent("consent", {{"granted", true}});
}

void DesktopNotificationService::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  TraceEvent("initialise", {{"pending", store_.All().size()}, {"persistent", store_.IsPersistent()}});
}

void DesktopNotificationService::CancelAllPending() {
  // Traced before the clear, because the count is read from the store. Toasts already queued or on
  // screen are not affected.
  TraceEvent("cancel-all", {{"cancelled", store_.All().size()}});
  store_.Clear();
}

std::int64_t DesktopNotificationService::Schedule(const NotificationContent& content,
                                                  NotificationTime fireTime, NotificationRepeat repeat) {
  std::int64_t id = store_.Add({0, fireTime, repeat, content});
  TraceEvent("schedule", {{"id", id},
                          {"fire-time", FormatLocalTime(fireTime)},
                          {"repeat", ToString(repeat)},
                          {"title", content.title},
                          {"subtitle", content.subtitle}});
  return id;
}

void DesktopNotificationService::Tick(double hostNow) {
  if (!initialized_) return;
  // The schedule is a handful of entries at most: the scan costs nothing and allocates nothing.
  NotificationTime now = Now();
  const auto& all = store_.All();
  if (std::any_of(all.begin(), all.end(), [now](const auto& n) { return n.fireTime <= now; }))
    DeliverDue(now);
  // The expired toast goes first, so the next one can take its place in the same tick. A toast
  // shown at host time 10.0 ends at the first tick at or after 14.0, and its successor gets a full
  // 4 seconds from that tick.
  if (toast_ && hostNow >= toastEnds_) toast_.reset();
  if (!toast_ && !toastQueue_.empty()) {
    toast_ = std::make_unique<NotificationToast>(toastQueue_.front());
    toastQueue_.pop_front();
    toastEnds_ = hostNow + kToastSeconds;
  }
}

void DesktopNotificationService::DeliverDue(NotificationTime now) {
  // The due entries are copied out because the loop below changes the store, which must not happen
  // while iterating over it.
  std::vector<ScheduledNotification> due;
  for (const ScheduledNotification& n : store_.All())
    if (n.fireTime <= now) due.push_back(n);
  for (ScheduledNotification& n : due) {
    // The schedule is updated before the handlers run, so a handler that lists it no longer finds
    // this one-off entry.
    if (n.repeat == NotificationRepeat::Daily)
      store_.SetFireTime(n.id, NextDailyFireTime(n.fireTime, now));
    else
      store_.Remove(n.id);
    Log::Infof("notification: {} | {} | {}", n.content.title, n.content.subtitle, n.content.body);
    TraceEvent("deliver", {{"id", n.id}, {"title", n.content.title}, {"subtitle", n.content.subtitle}});
    toastQueue_.push_back(n.content);
    PlatformServices::Get().notificationDelivered.Raise(n);
  }
}

}  // namespace engine
