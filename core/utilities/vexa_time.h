#pragma once
// Named stopwatches and the current Unix time.
#include <cstdint>
#include <string>
#include <unordered_map>

namespace VX {

class VexaTime {
 public:
  VexaTime() = delete;

  // Start times in ticks (100 ns) by timer name; entries are replaced, never removed.
  static inline std::unordered_map<std::string, std::int64_t> Timers;

  // (Re)starts the named timer now.
  static void StartTimer(const std::string& name);
  // Seconds since the named timer started, or 0 for a name never started.
  static float GetTime(const std::string& name);
  // Seconds since 1970-01-01 00:00:00 UTC, fraction dropped; stays at the largest 32-bit value
  // after January 2038.
  static std::int32_t CurrentTimeUtc();
};

}  // namespace VX
