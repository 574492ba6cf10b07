// Text to enumeration values: names in any letter case, whole numbers, and what fails.
#include "core/utilities/vexa_enum_util.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace enum_util_test {
// The gap between 1 and 5 leaves numbers without a name, and the 8-bit type, which ends at 127,
// leaves numbers that do not fit.
enum class Weather : std::int8_t { Clear = 0, Rain = 1, Storm = 5 };
}  // namespace enum_util_test

// The names the parser matches. A specialization has to stand in a namespace that encloses its
// template, so this one is at global scope, outside the enumeration's namespace.
template <>
struct VexaEnumNames<enum_util_test::Weather> {
  using W = enum_util_test::Weather;
  static constexpr std::array members{VexaEnumMember<W>{"Clear", W::Clear},
                                      VexaEnumMember<W>{"Rain", W::Rain},
                                      VexaEnumMember<W>{"Storm", W::Storm}};
};

namespace {

using enum_util_test::Weather;
using Util = VexaEnumUtil<Weather>;

class EnumUtilTest : public testing_support::EngineFixture {};

struct Case {
  const char* text;
  bool parses;
  int value;  // the parsed value, or the zero value on failure
};

TEST_F(EnumUtilTest, ParsesNamesInAnyCaseAndWholeNumbers) {
  // Outer spaces are dropped, and 3 parses although no member has that value. 200 fails because it
  // is above 127, "Rainy" because a name must match whole, and a list of names is not accepted.
  const Case cases[] = {
      {"Storm", true, 5}, {"storm", true, 5}, {"rAIN", true, 1},  {"  Rain ", true, 1},
      {"5", true, 5},     {"3", true, 3},     {"-2", true, -2},   {"+1", true, 1},
      {"", false, 0},     {"   ", false, 0},  {"Hail", false, 0}, {"Rainy", false, 0},
      {"1.5", false, 0},  {"1a", false, 0},   {"200", false, 0},  {"Clear,Rain", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    EXPECT_EQ(Util::CanBeParsedToEnum(c.text), c.parses);
    // Starts at 5 so that a failed parse must be seen to write 0 rather than leave the variable
    // alone.
    Weather result = Weather::Storm;
    EXPECT_EQ(Util::TryParseEnum(c.text, result), c.parses);
    EXPECT_EQ(static_cast<int>(result), c.value);
    EXPECT_EQ(static_cast<int>(Util::ParseEnum(c.text)), c.value);
  }
}

TEST_F(EnumUtilTest, ParseWarnsOnceWithTheReasonAndTryParseSaysNothing) {
  Weather result = Weather::Rain;
  EXPECT_FALSE(Util::TryParseEnum("Hail", result));
  // The earlier Rain is overwritten, so a caller cannot keep a fallback in the variable it passes
  // in.
  EXPECT_EQ(result, Weather::Clear);
  EXPECT_EQ(Log().lines.size(), 0u);

  EXPECT_EQ(Util::ParseEnum("Hail"), Weather::Clear);
  EXPECT_EQ(Util::ParseEnum(""), Weather::Clear);
  // One warning for each failed call, in order; an unknown name and an empty text give different
  // reasons.
  EXPECT_EQ(Log().Texts(engine::LogChannel::Warning),
            (std::vector<std::string>{
                "Enum Parsing failed: Requested value 'Hail' was not found.",
                "Enum Parsing failed: Must specify valid information for parsing in the string."}));
}

}  // namespace
