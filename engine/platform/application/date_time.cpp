/*
 * Does the calendar arithmetic, time-zone conversion, formatting and parsing behind DateTime,
 * which holds 100-nanosecond ticks since 0001-01-01 and a kind. TicksOf turns date fields into
 * ticks by way of a day count, and CivilOf goes back. Format and ParseExact share Tokenize, so
 * both understand the same patterns and throw for the same unsupported ones. Going from UTC to
 * local time looks up the offset at an instant; the other way has to work it out from the
 * wall-clock reading. The current time comes from a replaceable source, guarded by a mutex, or
 * from the system clock.
 */
#include "engine/platform/application/date_time.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <mutex>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

namespace engine {
namespace {

constexpr std::int64_t kTicksPerMillisecond = 10'000;
constexpr std::int64_t kTicksPerMinute = DateTime::kTicksPerSecond * 60;
constexpr std::int64_t kTicksPerHour = kTicksPerMinute * 60;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDays = 719'162;

// Rounds down where plain division rounds toward zero: -7 by 2 gives -4, not -3. Times before 1970
// need this to land in the right second.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // The year is taken to start on 1 March, which puts the leap day last; January and February
  // count to the year before.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Day of that year, from 0: 1 May has month index 2, so (153 * 2 + 2) / 5 = 61, the days of
  // March and April.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years, or 146097 days, and 719468 moves day 0 to 1970-01-01. That date has era 4
  // and doe 135080: 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  int year;
  int month;
  int day;
};

// The inverse of DaysFromCivil, with the same eras and March-based years.
Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. On the last day of an era, 146096 - 100 + 4 -
  // 1 = 145999 gives year 399; without the last term it would be 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months from March: 0 is March, 10 and 11 are January and February, which the return line moves
  // into the next year. Day 305 gives month index 9 and day 31, so 31 December.
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return Civil{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

bool IsLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// The month is checked before DaysInMonth, which uses it as an array index.
bool ValidDate(int y, int m, int d) {
  return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

// Expects fields that were already checked, as both callers do. kEpochDays shifts the day count so
// that 0001-01-01 00:00:00 is tick 0.
std::int64_t TicksOf(int y, int mo, int d, int h, int mi, int s) {
  const std::int64_t days =
      DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) + kEpochDays;
  return days * DateTime::kTicksPerDay + h * kTicksPerHour + mi * kTicksPerMinute +
         s * DateTime::kTicksPerSecond;
}

Civil CivilOf(std::int64_t ticks) {
  return CivilFromDays(ticks / DateTime::kTicksPerDay - kEpochDays);
}

// For conversions near the ends of the range: the result stops at the limit, where the constructor
// would throw.
std::int64_t Clamp(std::int64_t ticks) {
  return std::clamp<std::int64_t>(ticks, 0, DateTime::kMaxTicks);
}

std::int64_t UnixSecondsOf(std::int64_t ticks) {
  return FloorDiv(ticks - DateTime::kUnixEpochTicks, DateTime::kTicksPerSecond);
}

// --- patterns -------------------------------------------------------------------------------

enum class Field { Literal, Year, Month, Day, Hour, Minute, Second, Fraction, Zone };

struct Token {
  Field field;
  int digits = 0;       // digits of a number field
  std::string literal;  // text of a literal
};

// Splits a pattern into fields and literal text: "yyyy-MM" becomes Year, "-" and Month. The length
// of a run of equal letters must suit its field; otherwise this throws std::invalid_argument, so a
// wrong pattern is not mistaken for text that does not match.
std::vector<Token> Tokenize(std::string_view pattern) {
  std::vector<Token> tokens;
  auto literal = [&](std::string_view text) {
    if (!tokens.empty() && tokens.back().field == Field::Literal) {
      tokens.back().literal.append(text);
    } else {
      tokens.push_back(Token{Field::Literal, 0, std::string(text)});
    }
  };
  auto unsupported = [&](std::string_view what) {
    throw std::invalid_argument(fmt::format("date-time pattern \"{}\": {} is not supported", pattern, what));
  };
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '\'' || c == '"') {
      const std::size_t end = pattern.find(c, i + 1);
      // The lambda always throws, so end is a real position below.
      if (end == std::string_view::npos) unsupported("an unclosed quote");
      literal(pattern.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    if (c == '\\') {
      if (i + 1 >= pattern.size()) unsupported("a trailing backslash");
      literal(pattern.substr(i + 1, 1));
      i += 2;
      continue;
    }
    std::size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    const std::string_view letters = pattern.substr(i, run);
    auto field = [&](Field f, bool ok) {
      if (!ok) unsupported(fmt::format("\"{}\"", letters));
      tokens.push_back(Token{f, static_cast<int>(run), {}});
    };
    switch (c) {
      case 'y':
        field(Field::Year, run == 4);
        break;
      case 'M':
        field(Field::Month, run == 2);
        break;
      case 'd':
        field(Field::Day, run == 2);
        break;
      case 'H':
        field(Field::Hour, run == 2);
        break;
      case 'm':
        field(Field::Minute, run == 2);
        break;
      case 's':
        field(Field::Second, run == 2);
        break;
      case 'f':
        // Seven decimal places are one tick, the finest step there is.
        field(Field::Fraction, run <= 7);
        break;
      case 'K':
        field(Field::Zone, run == 1);
        break;
      // Named here so that they do not reach the default case and pass as literal text.
      case 'h':
      case 't':
      case 'z':
      case 'F':
      case 'g':
        unsupported(fmt::format("\"{}\"", letters));
        break;
      default:
        literal(letters);
        break;
    }
    i += run;
  }
  return tokens;
}

std::int64_t Pow10(int n) {
  std::int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// Reads exactly n digits.
bool ReadDigits(std::string_view text, std::size_t& pos, int n, int& value) {
  if (pos + static_cast<std::size_t>(n) > text.size()) return false;
  // Callers ask for at most seven digits, which fit an int.
  int v = 0;
  for (int k = 0; k < n; ++k) {
    const char c = text[pos + static_cast<std::size_t>(k)];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  // Reached only when all n digits are good; a failure leaves pos and value unchanged.
  pos += static_cast<std::size_t>(n);
  value = v;
  return true;
}

// The defaults stand in for fields that the pattern lacks: "HH:mm" alone gives a time on
// 0001-01-01.
struct Parsed {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  std::int64_t fraction_ticks = 0;
  bool has_zone = false;
  std::int64_t offset_seconds = 0;  // local minus UTC
};

// Goes through text and tokens once, without backtracking. False means no match, and out may then
// be partly filled, so ParseExact starts each pattern with a fresh Parsed.
bool ParseWith(std::string_view text, const std::vector<Token>& tokens, Parsed& out) {
  std::size_t pos = 0;
  for (const Token& t : tokens) {
    switch (t.field) {
      case Field::Literal:
        if (text.substr(pos, t.literal.size()) != t.literal) return false;
        pos += t.literal.size();
        break;
      case Field::Year:
        if (!ReadDigits(text, pos, 4, out.year)) return false;
        break;
      case Field::Month:
        if (!ReadDigits(text, pos, 2, out.month)) return false;
        break;
      case Field::Day:
        if (!ReadDigits(text, pos, 2, out.day)) return false;
        break;
      case Field::Hour:
        if (!ReadDigits(text, pos, 2, out.hour)) return false;
        break;
      case Field::Minute:
        if (!ReadDigits(text, pos, 2, out.minute)) return false;
        break;
      case Field::Second:
        if (!ReadDigits(text, pos, 2, out.second)) return false;
        break;
      case Field::Fraction: {
        int digits = 0;
        if (!ReadDigits(text, pos, t.digits, digits)) return false;
        // Scales to ticks: "250" read with fff is 250 * 10^4 = 2,500,000 ticks, a quarter of a
        // second.
        out.fraction_ticks = digits * Pow10(7 - t.digits);
        break;
      }
      case Field::Zone: {
        if (pos < text.size() && text[pos] == 'Z') {
          out.has_zone = true;
          out.offset_seconds = 0;
          ++pos;
        } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
          const int sign = text[pos] == '-' ? -1 : 1;
          ++pos;
          int hours = 0;
          int minutes = 0;
          if (!ReadDigits(text, pos, 2, hours)) return false;
          if (pos >= text.size() || text[pos] != ':') return false;
          ++pos;
          if (!ReadDigits(text, pos, 2, minutes)) return false;
          // The limit is 14:00 either way: +14:00 passes, +14:01 does not.
          if (hours > 14 || minutes > 59 || (hours == 14 && minutes > 0)) return false;
          out.has_zone = true;
          out.offset_seconds = sign * (hours * 3600 + minutes * 60);
        }
        break;  // no designator is allowed too
      }
    }
  }
  // Text left over after the last token is a mismatch.
  if (pos != text.size()) return false;
  return ValidDate(out.year, out.month, out.day) && out.hour <= 23 && out.minute <= 59 && out.second <= 59;
}

}  // namespace

// Seconds to add to UTC to get local time at the given instant, positive east of Greenwich; 0 when
// the C library cannot convert the time.
std::int64_t LocalUtcOffsetSeconds(std::int64_t unixSeconds) {
  tzset();  // picks up a changed TZ
  const auto t = static_cast<std::time_t>(unixSeconds);
  std::tm parts{};
  if (localtime_r(&t, &parts) == nullptr) return 0;
  return parts.tm_gmtoff;
}

// wallSeconds is the local reading counted as if it were UTC.
std::int64_t LocalUtcOffsetAtWallClock(std::int64_t wallSeconds) {
  // The offsets in force a day before and a day after the reading (zones change theirs months
  // apart, so at most one change lies between). The later one holds when the reading exists under
  // it, which takes a reading that occurs twice (autumn) as the later, standard-time one; otherwise
  // the earlier one applies, also to a reading inside a spring-forward gap.
  constexpr std::int64_t kDaySeconds = 86'400;
  const std::int64_t before = LocalUtcOffsetSeconds(wallSeconds - kDaySeconds);
  const std::int64_t after = LocalUtcOffsetSeconds(wallSeconds + kDaySeconds);
  // Take a zone that goes from +1 to +2 hours at 01:00 UTC in spring. For the missing 02:30, minus
  // 2 hours is 00:30 UTC, where +1 still holds, so the earlier offset is returned. In autumn, back
  // to +1 at 01:00 UTC, the repeated 02:30 minus 1 hour is 01:30 UTC, where +1 holds, so the later
  // one is.
  if (after != before && LocalUtcOffsetSeconds(wallSeconds - after) == after) return after;
  if (after == before) return LocalUtcOffsetSeconds(wallSeconds - before);
  return before;
}

// Both limits are allowed. Other methods count on ticks_ never being negative, such as the plain
// divisions in CivilOf and Hour.
DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
  if (ticks < 0 || ticks > kMaxTicks)
    throw std::out_of_range(fmt::format("{} ticks is outside the date-time range", ticks));
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
  if (!ValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
      second > 59 || millisecond < 0 || millisecond > 999) {
    throw std::out_of_range(fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03} is not a valid date-time",
                                        year, month, day, hour, minute, second, millisecond));
  }
  ticks_ = TicksOf(year, month, day, hour, minute, second) + millisecond * kTicksPerMillisecond;
}

namespace {
// Replaced and read under the lock: worker threads read the clock too.
struct UtcClockSource {
  std::mutex mutex;
  std::function<std::int64_t()> source;
};
UtcClockSource& UtcClock() {
  static UtcClockSource clock;
  return clock;
}
}  // namespace

// An empty function brings the system clock back.
void DateTime::SetUtcClock(std::function<std::int64_t()> source) {
  std::lock_guard lock(UtcClock().mutex);
  UtcClock().source = std::move(source);
}

DateTime DateTime::UtcNow() {
  // Copied under the lock but called after its release, so a slow source does not hold up other
  // threads and one that calls SetUtcClock does not deadlock. Several threads may therefore run
  // the source at once.
  std::function<std::int64_t()> source;
  {
    std::lock_guard lock(UtcClock().mutex);
    source = UtcClock().source;
  }
  // Clamped so that a source outside the range does not make the constructor throw.
  if (source) return DateTime(std::clamp<std::int64_t>(source(), 0, kMaxTicks), DateTimeKind::Utc);
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto ticks =
      std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since_epoch)
          .count();
  return DateTime(kUnixEpochTicks + ticks, DateTimeKind::Utc);
}

DateTime DateTime::Now() {
  return UtcNow().ToLocalTime();
}

int DateTime::Year() const {
  return CivilOf(ticks_).year;
}
int DateTime::Month() const {
  return CivilOf(ticks_).month;
}
int DateTime::Day() const {
  return CivilOf(ticks_).day;
}
// The remainder drops the larger units and the division the smaller ones; Minute, Second and
// Millisecond do the same. At 13:45:30, Minute keeps 45:30 of the hour and returns 45.
int DateTime::Hour() const {
  return static_cast<int>(ticks_ % kTicksPerDay / kTicksPerHour);
}
int DateTime::Minute() const {
  return static_cast<int>(ticks_ % kTicksPerHour / kTicksPerMinute);
}
int DateTime::Second() const {
  return static_cast<int>(ticks_ % kTicksPerMinute / kTicksPerSecond);
}
int DateTime::Millisecond() const {
  return static_cast<int>(ticks_ % kTicksPerSecond / kTicksPerMillisecond);
}

// An Unspecified value is taken as local here but as UTC in ToLocalTime, so both methods shift it.
DateTime DateTime::ToUniversalTime() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  return DateTime(Clamp(ticks_ - LocalOffsetTicks()), DateTimeKind::Utc);
}

std::int64_t DateTime::LocalOffsetTicks() const {
  return LocalUtcOffsetAtWallClock(UnixSecondsOf(ticks_)) * kTicksPerSecond;
}

DateTime DateTime::ToLocalTime() const {
  if (kind_ == DateTimeKind::Local) return *this;
  // The ticks are an instant here, so one lookup is enough and no reading can be ambiguous.
  const std::int64_t offset = LocalUtcOffsetSeconds(UnixSecondsOf(ticks_));
  return DateTime(Clamp(ticks_ + offset * kTicksPerSecond), DateTimeKind::Local);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
  if ((ticks > 0 && ticks_ > kMaxTicks - ticks) || (ticks < 0 && ticks_ < -ticks)) {
    throw std::out_of_range(fmt::format("adding {} ticks leaves the date-time range", ticks));
  }
  return DateTime(ticks_ + ticks, kind_);
}

std::string DateTime::Format(std::string_view pattern) const {
  const std::vector<Token> tokens = Tokenize(pattern);
  const Civil civil = CivilOf(ticks_);
  std::string out;
  for (const Token& t : tokens) {
    switch (t.field) {
      case Field::Literal:
        out += t.literal;
        break;
      case Field::Year:
        out += fmt::format("{:04}", civil.year);
        break;
      case Field::Month:
        out += fmt::format("{:02}", civil.month);
        break;
      case Field::Day:
        out += fmt::format("{:02}", civil.day);
        break;
      case Field::Hour:
        out += fmt::format("{:02}", Hour());
        break;
      case Field::Minute:
        out += fmt::format("{:02}", Minute());
        break;
      case Field::Second:
        out += fmt::format("{:02}", Second());
        break;
      case Field::Fraction:
        // Cut, not rounded, and padded with zeros: with fff, 500,000 ticks / 10^4 = 50 prints as
        // "050".
        out += fmt::format("{:0{}}", TicksOfSecond() / Pow10(7 - t.digits), t.digits);
        break;
      case Field::Zone:
        // An Unspecified value fits neither branch and prints nothing, which ParseWith accepts as
        // a missing designator.
        if (kind_ == DateTimeKind::Utc) {
          out += 'Z';
        } else if (kind_ == DateTimeKind::Local) {
          // The zone's own offset, not one taken from a conversion to UTC: that stops at the ends
          // of the range and would change the offset of a reading within a few hours of them.
          const std::int64_t offset_minutes = LocalOffsetTicks() / kTicksPerMinute;
          // The sign is split off so that division and remainder work on a positive number: -330
          // minutes prints as "-05:30".
          const std::int64_t magnitude = offset_minutes < 0 ? -offset_minutes : offset_minutes;
          out += fmt::format("{}{:02}:{:02}", offset_minutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
        }
        break;
    }
  }
  return out;
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text,
                                             std::span<const std::string_view> patterns,
                                             DateTimeStyles styles) {
  // The first pattern that fits wins. Patterns are tokenized one by one, so an unsupported one
  // throws only when its turn comes.
  for (std::string_view pattern : patterns) {
    Parsed parsed;
    if (!ParseWith(text, Tokenize(pattern), parsed)) continue;
    const std::int64_t wall =
        TicksOf(parsed.year, parsed.month, parsed.day, parsed.hour, parsed.minute, parsed.second) +
        parsed.fraction_ticks;
    // Without a designator the reading is returned unshifted, whatever styles says.
    if (!parsed.has_zone) return DateTime(wall, DateTimeKind::Unspecified);
    // The offset is local minus UTC, so it is subtracted: 12:00+02:00 is 10:00 UTC.
    const std::int64_t utc = wall - parsed.offset_seconds * kTicksPerSecond;
    // A valid date can still leave the range here, as 0001-01-01 00:00 at +01:00 does; the next
    // pattern is tried then.
    if (utc < 0 || utc > kMaxTicks) continue;
    const DateTime instant(utc, DateTimeKind::Utc);
    return styles == DateTimeStyles::AdjustToUniversal ? instant : instant.ToLocalTime();
  }
  return std::nullopt;
}

}  // namespace engine
