#include "engine/platform/mobile/notification.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>

#include <fmt/format.h>

namespace engine {

std::string_view ToString(NotificationRepeat repeat) {
  return repeat == NotificationRepeat::Daily ? "daily" : "none";
}

std::optional<NotificationRepeat> ParseNotificationRepeat(std::string_view text) {
  if (text == "none") return NotificationRepeat::None;
  if (text == "daily") return NotificationRepeat::Daily;
  return std::nullopt;
}

namespace {
std::tm LocalTm(NotificationTime time) {
  std::time_t t = NotificationClock::to_time_t(time);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

// `tm` moved by `days` local days at the same wall-clock time.
NotificationTime AddLocalDays(std::tm tm, std::int64_t days) {
  tm.tm_mday += static_cast<int>(days);  // at most about 84,000: fits an int
  tm.tm_isdst = -1;                      // let the zone decide whether summer time applies on that day
  return std::chrono::time_point_cast<std::chrono::seconds>(NotificationClock::from_time_t(std::mktime(&tm)));
}
}  // namespace

NotificationTime NextDailyFireTime(NotificationTime fireTime, NotificationTime now) {
  auto clampToCalendar = [](NotificationTime t) {
    return NotificationTime(std::chrono::seconds(
        std::clamp<std::int64_t>(t.time_since_epoch().count(), kEarliestFireSeconds, kLatestFireSeconds)));
  };
  const NotificationTime from = clampToCalendar(fireTime);
  const NotificationTime until = clampToCalendar(now);
  const NotificationTime fallback = NotificationTime(
      std::chrono::seconds(std::min<std::int64_t>(now.time_since_epoch().count(),
                                                  std::numeric_limits<std::int64_t>::max() - 86'400) +
                           86'400));
  // Both are in 1970..2200 now, so the gap (at most about 84,000 days) fits every type here.
  std::tm tm = LocalTm(from);
  // Jump most of a long gap at once (a game not started for months), then step day by day: a
  // summer-time change moves the clock an hour at most, so a few steps always do.
  const std::int64_t behind = (until - from).count() / 86'400;
  std::int64_t days = std::max<std::int64_t>(1, behind - 1);
  for (int step = 0; step < 4; ++step, ++days) {
    const NotificationTime next = AddLocalDays(tm, days);
    if (next > now) return next;
  }
  return fallback;  // the calendar could not say (a time at its very end)
}

std::string FormatLocalTime(NotificationTime time) {
  std::tm tm = LocalTm(time);
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z", &tm);
  return text;
}

std::string FormatPendingList(std::vector<ScheduledNotification> pending, NotificationTime now) {
  if (pending.empty()) return "No pending notifications.\n";
  std::stable_sort(pending.begin(), pending.end(),
                   [](const auto& a, const auto& b) { return a.fireTime < b.fireTime; });
  std::string out =
      fmt::format("{} pending notification{}:\n", pending.size(), pending.size() == 1 ? "" : "s");
  for (const ScheduledNotification& n : pending) {
    out += fmt::format("{}{}, {}\n", FormatLocalTime(n.fireTime), n.fireTime <= now ? " (due)" : "",
                       n.repeat == NotificationRepeat::Daily ? "repeats daily" : "once");
    out += fmt::format("  title:    {}\n  subtitle: {}\n  body:     {}\n", n.content.title,
                       n.content.subtitle, n.content.body);
  }
  return out;
}

}  // namespace engine
