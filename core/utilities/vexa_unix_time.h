#pragma once
// Unix timestamps: whole seconds since 1970-01-01 00:00:00 UTC.
#include <cstdint>

#include "engine/platform/application/date_time.h"

namespace VX {

class VexaUnixTime {
 public:
  VexaUnixTime() = delete;

  // The UTC date-time timestamp seconds after 1970; std::out_of_range past year 9999 or before 1.
  static engine::DateTime ToDateTime(std::int64_t timestamp);
  // Seconds since 1970 of date taken as UTC (local and unspecified values are local time), the
  // fraction dropped toward zero.
  static std::int64_t ToUnixTime(const engine::DateTime& date);
};

}  // namespace VX
