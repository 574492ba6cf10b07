// Excerpts of refused values for error lines: short and bounded however deep or large the value.
#include "engine/core/json_excerpt.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Nests arrays to the given depth with the innermost one empty: depth 3 gives [[[]]].
nlohmann::json Deep(int depth) {
  return nlohmann::json::parse(std::string(static_cast<std::size_t>(depth), '[') +
                               std::string(static_cast<std::size_t>(depth), ']'));
}

// Small values must come out exactly as JSON, while nesting beyond a fixed depth is replaced by
// dots with the outer brackets still closed.
TEST(JsonExcerpt, ShortValuesAsTheyAreDeepOrLargeOnesCutShort) {
  struct Case {
    nlohmann::json value;
    std::string expected;
  };
  const Case cases[] = {
      {nlohmann::json(12), "12"},
      {nlohmann::json("pressed"), "\"pressed\""},
      {nlohmann::json::parse(R"({"a":[1,{"b":null}]})"), R"({"a":[1,{"b":null}]})"},
      {Deep(3), "[[[]]]"},
      {Deep(10), "[[[[[[[...]]]]]]]"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::JsonExcerpt(c.value), c.expected) << c.value.dump();

  // 100,000 levels: dump() would overflow the stack.
  const std::string deep = engine::JsonExcerpt(Deep(100000));
  EXPECT_LE(deep.size(), 210u);
  // A string of 100 MiB: the limit holds for the whole excerpt, its opening quote and closing dots
  // included.
  const std::string huge = engine::JsonExcerpt(nlohmann::json(std::string(100 << 20, 'x')));
  EXPECT_LE(huge.size(), 210u);
  EXPECT_THAT(huge, testing::AllOf(testing::StartsWith("\"xxx"), testing::EndsWith("...")));
  nlohmann::json wide = nlohmann::json::array();
  for (int i = 0; i < 1000000; ++i) wide.push_back(i);
  EXPECT_LE(engine::JsonExcerpt(wide).size(), 210u);
  // The lone byte FF is replaced by U+FFFD, which is the three bytes EF BF BD in UTF-8.
  EXPECT_EQ(engine::JsonExcerpt(nlohmann::json(std::string("a\xff", 2))), "\"a\xEF\xBF\xBD\"") << "not UTF-8";
}

TEST(JsonExcerpt, TextExcerptsAreCutAndShowNoControlBytes) {
  EXPECT_EQ(engine::TextExcerpt("lots"), "lots");
  // The explicit length keeps the zero byte from ending the string early.
  EXPECT_EQ(engine::TextExcerpt(std::string("a\0b\x1b", 4)), "a\\x00b\\x1b");
  // The limit of 5 covers the text kept, not the note of the full size after it.
  EXPECT_EQ(engine::TextExcerpt(std::string(1000, '7'), 5), "77777... (1000 bytes)");
}

}  // namespace
