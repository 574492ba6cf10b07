/*
 * Feeds ParseHtmlColor accepted and malformed spellings. Three or four hex digits are each
 * doubled, so 8 becomes 0x88, or 136; six or eight are read in pairs, and alpha is 1 when left
 * out. Names match in any case, but spaces are not trimmed. Refused text gives an empty optional.
 */
#include "engine/render/color.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct ColorCase {
  const char* text;
  Color expected;
};

TEST(ParseHtmlColor, ReadsEveryHexFormAndNamesOfAnyCase) {
  const ColorCase cases[] = {
      {"#f80", {1.0f, 136 / 255.0f, 0.0f, 1.0f}},
      {"#F808", {1.0f, 136 / 255.0f, 0.0f, 136 / 255.0f}},
      {"#12aB9c", {0x12 / 255.0f, 0xab / 255.0f, 0x9c / 255.0f, 1.0f}},
      {"#12ab9c40", {0x12 / 255.0f, 0xab / 255.0f, 0x9c / 255.0f, 0x40 / 255.0f}},
      {"red", {1.0f, 0.0f, 0.0f, 1.0f}},
      {"DarkBlue", {0.0f, 0.0f, 139 / 255.0f, 1.0f}},
      {"GREY", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1.0f}},
      {"gray", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1.0f}},
      {"magenta", {1.0f, 0.0f, 1.0f, 1.0f}},
      {"orange", {1.0f, 165 / 255.0f, 0.0f, 1.0f}},
  };
  for (const ColorCase& c : cases) {
    const auto parsed = ParseHtmlColor(c.text);
    // Stops the test here on a refusal, since reading an empty optional below would be undefined.
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(*parsed, c.expected) << c.text;
  }
}

TEST(ParseHtmlColor, RefusesMalformedText) {
  for (const char* text : {"", "#", "#12", "#12345", "#1234567", "#123456789", "#ggg", "f80", " red", "red ", "rouge",
                           "#12 456"}) {
    EXPECT_FALSE(ParseHtmlColor(text).has_value()) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace engine
