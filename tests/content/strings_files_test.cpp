// The shipped strings files: the same keys in every language, texts whose places match, and every
// character in the UI font's atlas.
#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/settings/vexa_strings.h"
#include "engine/render/font.h"
#include "support/core_fixture.h"

namespace {

// The loaded strings are static state that outlives a test, so they are reset before the base
// fixture tears down.
class StringsFiles : public testing_support::CoreFixture {
 protected:
  void TearDown() override {
    VexaStrings::ResetStatics();
    CoreFixture::TearDown();
  }
};

// A set makes the order of entries irrelevant; a key listed twice counts once.
std::set<std::string> Keys(const std::string& language) {
  std::set<std::string> keys;
  for (const auto& [key, text] : VexaStrings::Entries(language)) keys.insert(key);
  return keys;
}

// The places of a text ("{0}", "{1:.1f}"), by number, as a set.
std::set<std::string> Places(const std::string& text) {
  std::set<std::string> places;
  // "{0} of {1:.1f}" gives {"0", "1"}. As a set it ignores order and repeats, so a translation may
  // move its places around.
  for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
    std::size_t end = open + 1;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) != 0) ++end;
    // Without a digit right after the brace, end stays at open + 1 and nothing is added, as for
    // "{}" or "{name}". A brace that is never closed is passed over too.
    if (end > open + 1 && text.find('}', end) != std::string::npos)
      places.insert(text.substr(open + 1, end - open - 1));
  }
  return places;
}

TEST_F(StringsFiles, EveryLanguageHasEveryKeyWithTheSamePlaces) {
  const std::set<std::string> english = Keys("en");
  // With no English entries the loops over them would pass without checking anything, so the test
  // stops here.
  ASSERT_GT(english.size(), 50u) << "content/data/strings/en.json was read";
  for (const std::string& language : VexaStrings::Languages()) {
    const auto entries = VexaStrings::Entries(language);
    std::set<std::string> keys;
    for (const auto& [key, text] : entries) {
      keys.insert(key);
      EXPECT_FALSE(text.empty()) << language << ": " << key;
    }
    // Keys are compared in both directions, so a missing key and a surplus one are each reported
    // by name.
    for (const std::string& key : english)
      EXPECT_TRUE(keys.contains(key)) << language << ".json lacks " << key;
    for (const std::string& key : keys) EXPECT_TRUE(english.contains(key)) << "en.json lacks " << key;
  }
  const auto russian = VexaStrings::Entries("ru");
  for (const auto& [key, text] : VexaStrings::Entries("en")) {
    // A key without a Russian partner finds no match and is passed over, since this step compares
    // places and not keys.
    for (const auto& [ruKey, ruText] : russian)
      if (ruKey == key) {
        EXPECT_EQ(Places(text), Places(ruText)) << key << ": \"" << text << "\" / \"" << ruText << "\"";
      }
  }
}

// Relies on the font drawing its question mark for a character it lacks. Each text is laid out and
// the quads that show that glyph are counted.
TEST_F(StringsFiles, EveryCharacterHasItsOwnGlyphInTheUiFont) {
  engine::Font* font = engine::Font::Default();
  if (font == nullptr) GTEST_SKIP() << "DejaVu Sans is not installed";
  std::vector<engine::Font::GlyphQuad> question;
  // Gives the atlas rectangle of the question mark; exactly one quad must come back, as its
  // corners are the reference below.
  font->Layout("?", {0, 0}, 40.f, [&](const engine::Font::GlyphQuad& q) { question.push_back(q); });
  ASSERT_EQ(question.size(), 1u);
  for (const std::string& language : VexaStrings::Languages()) {
    for (const auto& [key, text] : VexaStrings::Entries(language)) {
      std::vector<engine::Font::GlyphQuad> quads;
      font->Layout(text, {0, 0}, 40.f, [&](const engine::Font::GlyphQuad& q) { quads.push_back(q); });
      std::size_t questionMarks = 0;
      for (const auto& q : quads)
        questionMarks += q.uvMin == question[0].uvMin && q.uvMax == question[0].uvMax;
      // "Ready?" may show one such glyph. With a character missing it would show two against one
      // in the text. Counting bytes is enough, because in UTF-8 the byte for '?' is never part of
      // a longer character.
      EXPECT_EQ(questionMarks, static_cast<std::size_t>(std::count(text.begin(), text.end(), '?')))
          << language << ": " << key << " \"" << text << "\" has a character the atlas lacks";
    }
  }
}

}  // namespace
