#pragma once
// A local notification: what it shows, when it fires next and whether it repeats.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// The content record of a notification. Fields left empty keep the platform's defaults.
struct NotificationContent {
  std::string title;
  std::string subtitle;
  std::string body;
  std::string smallIcon;  // name of an image resource of the application package
  std::string largeIcon;
  // Data handed back to the game when the user opens the notification; keys keep their order.
  nlohmann::ordered_json userInfo = nlohmann::ordered_json::object();
};

enum class NotificationRepeat { None, Daily };

std::string_view ToString(NotificationRepeat repeat);  // "none", "daily"
std::optional<NotificationRepeat> ParseNotificationRepeat(std::string_view text);

using NotificationClock = std::chrono::system_clock;
using NotificationTime = std::chrono::sys_seconds;  // an instant, whole seconds

struct ScheduledNotification {
  std::int64_t id = 0;          // unique within the schedule, never reused
  NotificationTime fireTime{};  // the next time it is shown
  NotificationRepeat repeat = NotificationRepeat::None;
  NotificationContent content;
};

// The next firing of a daily notification after `now`: the same local wall-clock time on the
// first later day (so it keeps its hour across a change of summer time).
// Any two times (also the 64-bit ends) give an answer after `now`, within a day and a summer-time
// hour of it when `fireTime` is long past, in constant time.
NotificationTime NextDailyFireTime(NotificationTime fireTime, NotificationTime now);

// The fire times a stored reminder may have, in Unix seconds: 1970-01-01 to 2200-01-01 UTC. The
// system clock counts nanoseconds in 64 bits, which ends in 2262; the margin leaves room for the
// days added to a time.
inline constexpr std::int64_t kEarliestFireSeconds = 0;
inline constexpr std::int64_t kLatestFireSeconds = 7258118400;

// `time` in the system's time zone as "YYYY-MM-DD HH:MM:SS +hhmm".
std::string FormatLocalTime(NotificationTime time);

// The pending notifications as `vorrin-dash --notifications` prints them, soonest first:
//
//   1 pending notification:
//   2026-12-23 01:15:00 +0300, repeats daily
//     title:    Vorrin Dash
//     subtitle: score 3
//     body:     We miss you try to beat you maximum score
//
// or "No pending notifications.\n". A fire time that has passed is marked "(due)".
std::string FormatPendingList(std::vector<ScheduledNotification> pending, NotificationTime now);

}  // namespace engine
