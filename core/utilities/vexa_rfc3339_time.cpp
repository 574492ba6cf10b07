/*
 * Converts date-times to RFC 3339 text and back. Parsing tries a shared list of exact formats,
 * treats the outcome as UTC and hands back local time.
 */
#include "core/utilities/vexa_rfc3339_time.h"

namespace VX {

using engine::DateTime;
using engine::DateTimeKind;

std::string VexaRfc3339Time::ToRfc3339(const DateTime& dateTime) {
  if (dateTime == DateTime::MinValue()) return std::string(MinRfc339Value);
  return dateTime.Format(Rfc3339Format);
}

bool VexaRfc3339Time::TryParseRfc3339(std::string_view Rfc3339Time, DateTime& result) {
  // Set before any check, so both failure returns leave the same value.
  result = DateTime::Now();
  if (Rfc3339Time.empty()) return false;
  if (_rfc3339Formats.empty()) {
    _rfc3339Formats = {
        "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK",
        "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'ffffffK",
        "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffK",
        "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'ffffK",
        "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffK",
        "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'ffK",
        "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fK",
        "yyyy'-'MM'-'dd'T'HH':'mm':'ssK",
        "yyyy'-'MM'-'dd HH':'mm':'ss'Z'",  // universal sortable
        "yyyy'-'MM'-'dd'T'HH':'mm':'ss",   // sortable
    };
  }
  const auto parsed = DateTime::ParseExact(Rfc3339Time, _rfc3339Formats, engine::DateTimeStyles::AdjustToUniversal);
  if (!parsed) return false;
  // SpecifyKind marks the value as UTC so that ToLocalTime converts from there: "05:06:07+03:00"
  // is 02:06:07 UTC before the local shift.
  result = DateTime::SpecifyKind(*parsed, DateTimeKind::Utc).ToLocalTime();
  return true;
}

}  // namespace VX
