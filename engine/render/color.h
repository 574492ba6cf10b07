#pragma once
// Colours as the engine hands them to game code: four 32-bit float channels, nominally 0 to 1.
#include <optional>
#include <string_view>

namespace engine {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;  // 1 is opaque

  friend bool operator==(const Color&, const Color&) = default;
};

// Parses an HTML colour: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits of either case; the
// short forms repeat each digit, so "#f80" is "#ff8800") or one of the colour names listed in
// docs/utilities.md, case-insensitive. Alpha is 1 when the text gives none. Anything else,
// including surrounding spaces, gives nothing.
std::optional<Color> ParseHtmlColor(std::string_view text);

}  // namespace engine
