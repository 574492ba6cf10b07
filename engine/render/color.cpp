/*
 * Turns colour text into four float channels. Text starting with '#' goes to the hex parser
 * without that sign, and other text is compared with the name table entry by entry. Both paths
 * work in whole bytes and divide by 255 at the end, and failure is an empty optional rather than a
 * default colour.
 */
#include "engine/render/color.h"

#include <array>
#include <cstdint>

namespace engine {
namespace {

struct NamedColor {
  std::string_view name;
  std::uint8_t r, g, b;
};

// The usual web colour names with their web values (a name never carries alpha).
constexpr std::array<NamedColor, 23> kNamedColors{{
    {"red", 255, 0, 0},        {"cyan", 0, 255, 255},     {"blue", 0, 0, 255},
    {"darkblue", 0, 0, 139},   {"lightblue", 173, 216, 230}, {"purple", 128, 0, 128},
    {"yellow", 255, 255, 0},   {"lime", 0, 255, 0},       {"fuchsia", 255, 0, 255},
    {"white", 255, 255, 255},  {"silver", 192, 192, 192}, {"grey", 128, 128, 128},
    {"gray", 128, 128, 128},   {"black", 0, 0, 0},        {"orange", 255, 165, 0},
    {"brown", 165, 42, 42},    {"maroon", 128, 0, 0},     {"green", 0, 128, 0},
    {"olive", 128, 128, 0},    {"navy", 0, 0, 128},       {"teal", 0, 128, 128},
    {"aqua", 0, 255, 255},     {"magenta", 255, 0, 255},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // A negative result cannot be mistaken for a digit, so callers test for less than zero.
  return -1;
}

// Folds ASCII letters only, so the result does not depend on the locale.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

float Channel(int byte) { return static_cast<float>(byte) / 255.0f; }

std::optional<Color> ParseHex(std::string_view digits) {
  const bool short_form = digits.size() == 3 || digits.size() == 4;
  const bool long_form = digits.size() == 6 || digits.size() == 8;
  if (!short_form && !long_form) return std::nullopt;
  // Alpha starts at 255, so three or six digits, which fill only the first three entries, give an
  // opaque colour.
  std::array<int, 4> bytes{0, 0, 0, 255};
  const std::size_t channels = short_form ? digits.size() : digits.size() / 2;
  for (std::size_t i = 0; i < channels; ++i) {
    if (short_form) {
      const int d = HexDigit(digits[i]);
      if (d < 0) return std::nullopt;
      bytes[i] = d * 17;  // "f" means "ff"
    } else {
      const int hi = HexDigit(digits[2 * i]);
      const int lo = HexDigit(digits[2 * i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      // Two digits make one byte: "c8" gives 12 * 16 + 8 = 200.
      bytes[i] = hi * 16 + lo;
    }
  }
  return Color{Channel(bytes[0]), Channel(bytes[1]), Channel(bytes[2]), Channel(bytes[3])};
}

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
  // A lone '#' leaves no digits, which fits neither length and gives nothing.
  if (!text.empty() && text.front() == '#') return ParseHex(text.substr(1));
  for (const NamedColor& named : kNamedColors) {
    if (EqualsIgnoreCase(text, named.name)) {
      return Color{Channel(named.r), Channel(named.g), Channel(named.b), 1.0f};
    }
  }
  return std::nullopt;
}

}  // namespace engine
