/*
 * Converts between Unix seconds and date-times by shifting ticks by the 1970 epoch.
 */
#include "core/utilities/vexa_unix_time.h"

#include <limits>
#include <stdexcept>

#include <fmt/format.h>

namespace VX {

using engine::DateTime;

DateTime VexaUnixTime::ToDateTime(std::int64_t timestamp) {
  constexpr std::int64_t kMin = -DateTime::kUnixEpochTicks / DateTime::kTicksPerSecond;
  constexpr std::int64_t kMax = (DateTime::kMaxTicks - DateTime::kUnixEpochTicks) / DateTime::kTicksPerSecond;
  // Checked before the multiplication below, which could otherwise overflow 64 bits.
  if (timestamp < kMin || timestamp > kMax) {
    throw std::out_of_range(fmt::format("Unix time {} is outside the date-time range", timestamp));
  }
  return DateTime(DateTime::kUnixEpochTicks + timestamp * DateTime::kTicksPerSecond, engine::DateTimeKind::Utc);
}

std::int64_t VexaUnixTime::ToUnixTime(const DateTime& date) {
  // Integer division truncates toward zero, so half a second before 1970 gives 0, not -1.
  return (date.ToUniversalTime().Ticks() - DateTime::kUnixEpochTicks) / DateTime::kTicksPerSecond;
}

}  // namespace VX
