#include "core/utilities/vexa_time.h"

#include <algorithm>
#include <limits>

#include "engine/platform/application/date_time.h"

namespace VX {

using engine::DateTime;

// Timers count on the UTC clock: the local one jumps when daylight saving starts or ends, which
// would add or take an hour from a running timer.
void VexaTime::StartTimer(const std::string& name) {
  Timers.insert_or_assign(name, DateTime::UtcNow().Ticks());
}

float VexaTime::GetTime(const std::string& name) {
  const auto found = Timers.find(name);
  if (found == Timers.end()) return 0.0f;
  return static_cast<float>(DateTime::UtcNow().Ticks() - found->second) / 10'000'000.0f;
}

std::int32_t VexaTime::CurrentTimeUtc() {
  const std::int64_t seconds =
      (DateTime::UtcNow().Ticks() - DateTime::kUnixEpochTicks) / DateTime::kTicksPerSecond;
  return static_cast<std::int32_t>(std::min<std::int64_t>(seconds, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace VX
