#pragma once
// Date-times as the save file keeps them: RFC 3339 text with all seven digits of the second's
// fraction, so a value reads back to the same tick and the same kind.
//   UTC          2024-05-06T07:08:09.1234567Z
//   local        2024-05-06T10:08:09.1234567+03:00   (the offset in force at that reading)
//   unspecified  2024-05-06T07:08:09.1234567         (no designator; RFC 3339's "partial" form)
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/application/date_time.h"

namespace engine {

std::string FormatSaveDateTime(const DateTime& value);
// "Z" gives UTC, an offset gives local time (the same instant in today's zone), no designator gives
// unspecified. The fraction may have 0 to 7 digits and "T" may be "t" or a space, so hand-edited
// text is read too. Nothing when the text is not such a date-time.
std::optional<DateTime> ParseSaveDateTime(std::string_view text);

}  // namespace engine
