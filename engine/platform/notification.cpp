#include "engine/platform/notification.h"

#include <algorithm>
#include <ctime>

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
NotificationTime AddLocalDays(std::tm tm, long days) {
  tm.tm_mday += static_cast<int>(days);
  tm.tm_isdst = -1;  // let the zone decide whether summer time applies on that day
  return std::chrono::time_point_cast<std::chrono::seconds>(NotificationClock::from_time_t(std::mktime(&tm)));
}
}  // namespace

NotificationTime NextDailyFireTime(NotificationTime fireTime, NotificationTime now) {
  std::tm tm = LocalTm(fireTime);
  // Jump most of a long gap at once (a game not started for months), then step day by day.
  long behind = static_cast<long>((now - fireTime).count() / 86'400);
  long days = std::max(1L, behind - 1);
  NotificationTime next = AddLocalDays(tm, days);
  while (next <= now) next = AddLocalDays(tm, ++days);
  return next;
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
