/*
 * Writes date-times as text with a seven-digit fraction and reads them back more leniently: the
 * length is checked, the separator and a trailing "z" are normalised, then one of eight exact
 * patterns has to match.
 */
#include "engine/save/date_time_text.h"

#include <array>

namespace engine {

std::string FormatSaveDateTime(const DateTime& value) {
  return value.Format("yyyy-MM-dd'T'HH:mm:ss.fffffffK");
}

std::optional<DateTime> ParseSaveDateTime(std::string_view text) {
  static constexpr std::array<std::string_view, 8> kPatterns = {
      "yyyy-MM-dd'T'HH:mm:ss.fffffffK", "yyyy-MM-dd'T'HH:mm:ssK",        "yyyy-MM-dd'T'HH:mm:ss.fK",
      "yyyy-MM-dd'T'HH:mm:ss.ffK",      "yyyy-MM-dd'T'HH:mm:ss.fffK",    "yyyy-MM-dd'T'HH:mm:ss.ffffK",
      "yyyy-MM-dd'T'HH:mm:ss.fffffK",   "yyyy-MM-dd'T'HH:mm:ss.ffffffK",
  };
  // The shortest form, "2024-05-06T07:08:09", has 19 characters, so this check also makes index 10
  // valid below.
  if (text.size() < 19 || text.size() > 40) return std::nullopt;
  std::string normal(text);
  if (normal[10] == 't' || normal[10] == ' ') normal[10] = 'T';
  if (normal.back() == 'z') normal.back() = 'Z';
  // A "Z" reading stays UTC; an offset is a local reading, given back in the local zone.
  const DateTimeStyles styles =
      normal.back() == 'Z' ? DateTimeStyles::AdjustToUniversal : DateTimeStyles::None;
  return DateTime::ParseExact(normal, kPatterns, styles);
}

}  // namespace engine
