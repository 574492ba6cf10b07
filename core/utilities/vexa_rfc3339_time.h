#pragma once
// Date-times in the RFC 3339 text form that web services use, e.g. "2021-03-04T05:06:07Z".
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/application/date_time.h"

namespace VX {

class VexaRfc3339Time {
 public:
  VexaRfc3339Time() = delete;

  static constexpr std::string_view Rfc3339Format = "yyyy-MM-dd'T'HH:mm:ssK";
  static constexpr std::string_view MinRfc339Value = "0001-01-01T00:00:00Z";

  // "Z" after a UTC value, the local offset ("+03:00") after a local one, nothing after an
  // unspecified one; fractions of a second are dropped. The smallest date-time is always
  // MinRfc339Value.
  static std::string ToRfc3339(const engine::DateTime& dateTime);

  // Reads seconds with 0 to 7 fraction digits and "Z", an offset, or no designator (taken as
  // UTC), and the "yyyy-MM-dd HH:mm:ssZ" form. On success result is the instant in local time; on
  // failure (also for empty text) it is the current local time and the answer is false.
  static bool TryParseRfc3339(std::string_view Rfc3339Time, engine::DateTime& result);

 private:
  // Filled on first use.
  static inline std::vector<std::string_view> _rfc3339Formats;
};

}  // namespace VX
