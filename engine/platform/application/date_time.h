#pragma once
// Date-time values as the platform keeps them: a count of 100-nanosecond ticks since
// 0001-01-01 00:00:00 and a kind saying whether that wall-clock reading is UTC, local time or
// unspecified. Local time is the system's time zone (the TZ environment variable when set).
//
// Text is written and read with invariant, language-independent patterns:
//   yyyy year (4 digits)   MM month   dd day   HH hour 0-23   mm minute   ss second
//   f..fffffff the first 1 to 7 digits of the second's fraction
//   K  time-zone designator: "Z" for UTC, "+hh:mm"/"-hh:mm" for local, nothing for unspecified
//   'text' or "text" literal text, \c one literal character; any other non-letter is literal.
// Other pattern letters are not supported (std::invalid_argument).
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind { Unspecified, Utc, Local };

enum class DateTimeStyles {
  None,               // a parsed zone designator gives local time
  AdjustToUniversal,  // a parsed zone designator gives UTC
};

class DateTime {
 public:
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerDay = kTicksPerSecond * 86'400;
  // 9999-12-31 23:59:59.9999999
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
  // 1970-01-01 00:00:00
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  // 0001-01-01 00:00:00, unspecified.
  constexpr DateTime() = default;
  // ticks from 0 to kMaxTicks (std::out_of_range otherwise).
  explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // A calendar date and time of day; std::out_of_range for a field outside its range.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
           DateTimeKind kind = DateTimeKind::Unspecified);

  static DateTime MinValue() { return DateTime(); }
  static DateTime MaxValue() { return DateTime(kMaxTicks); }
  static DateTime UtcNow();
  static DateTime Now();  // local
  // Where UtcNow reads the time: UTC ticks from `source`, or the system clock when it is empty. The
  // input recorder notes each reading and a replay gives them back (engine/input/input_recorder.h).
  static void SetUtcClock(std::function<std::int64_t()> source);
  static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind); }

  std::int64_t Ticks() const { return ticks_; }
  DateTimeKind Kind() const { return kind_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  // The part of the second in ticks, 0 to 9,999,999.
  std::int64_t TicksOfSecond() const { return ticks_ % kTicksPerSecond; }

  // UTC is returned as it is; local and unspecified values are taken as local time. Results past
  // either end of the range stop at that end. A reading inside a spring-forward gap takes the
  // offset in force before the change; one that occurs twice (autumn) is the later, standard one.
  DateTime ToUniversalTime() const;
  // Local time minus UTC at this reading taken as local time, in ticks (the offset ToUniversalTime
  // uses, but never cut short by the ends of the range).
  std::int64_t LocalOffsetTicks() const;
  // Local is returned as it is; UTC and unspecified values are taken as UTC.
  DateTime ToLocalTime() const;

  // std::out_of_range when the result leaves the range.
  DateTime AddTicks(std::int64_t ticks) const;

  std::string Format(std::string_view pattern) const;

  // The value of the first pattern that matches all of text, or nothing. Digits must be exactly as
  // many as the pattern's letters, and a value must exist (no 30 February, no hour 24). A value
  // without zone designator is unspecified.
  static std::optional<DateTime> ParseExact(std::string_view text, std::span<const std::string_view> patterns,
                                            DateTimeStyles styles = DateTimeStyles::None);

  // Equal instants of the calendar regardless of kind, as the platform compares them.
  friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
  friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
    return a.ticks_ <=> b.ticks_;
  }

 private:
  std::int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

// Offset of local time from UTC, in seconds, at the given UTC instant (seconds since 1970).
std::int64_t LocalUtcOffsetSeconds(std::int64_t unixSeconds);
// Offset of local time from UTC, in seconds, at a local wall-clock reading given as seconds since
// 1970-01-01 00:00 of the local clock (see DateTime::ToUniversalTime for gaps and repeats).
std::int64_t LocalUtcOffsetAtWallClock(std::int64_t wallSeconds);

}  // namespace engine
