// The overlay's font atlas: which characters get a glyph of their own.
#include "engine/render/font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Font;

std::vector<Font::GlyphQuad> Quads(const Font& font, const std::string& text) {
  std::vector<Font::GlyphQuad> quads;
  font.Layout(text, {0, 0}, 40.f, [&](const Font::GlyphQuad& q) { quads.push_back(q); });
  return quads;
}

bool SameAtlasCell(const Font::GlyphQuad& a, const Font::GlyphQuad& b) {
  return a.uvMin == b.uvMin && a.uvMax == b.uvMax;
}

class FontAtlas : public testing::Test {
 protected:
  void SetUp() override {
    font = Font::Default();
    if (font == nullptr) GTEST_SKIP() << "DejaVu Sans is not installed";
    question = Quads(*font, "?");
    ASSERT_EQ(question.size(), 1u);
  }
  Font* font = nullptr;
  std::vector<Font::GlyphQuad> question;
};

TEST_F(FontAtlas, EllipsisOfLoadingHasItsOwnGlyph) {
  auto quads = Quads(*font, "Loading\u2026");
  ASSERT_EQ(quads.size(), 8u);
  EXPECT_FALSE(SameAtlasCell(quads.back(), question[0]));
  // The ellipsis is three dots on the baseline: much wider than tall, unlike "?".
  glm::vec2 size = quads.back().max - quads.back().min;
  EXPECT_GT(size.x, 2.f * size.y);
  EXPECT_GT(font->Measure("Loading\u2026", 40.f).x, font->Measure("Loading", 40.f).x);
}

TEST_F(FontAtlas, GameSignsAreNotQuestionMarks) {
  const char* signs[] = {"\u2010", "\u2013", "\u2014", "\u2018", "\u2019", "\u201C", "\u201D",
                         "\u2022", "\u2026", "\u2190", "\u2191", "\u2192", "\u2193", "\u25B6",
                         "\u25C0", "\u2605", "\u2606", "\u2665", "\u2713", "\u00D7", "\u0416"};
  for (const char* sign : signs) {
    auto quads = Quads(*font, sign);
    ASSERT_EQ(quads.size(), 1u) << sign;
    EXPECT_FALSE(SameAtlasCell(quads[0], question[0])) << sign;
  }
  // Distinct signs land in distinct cells (a lookup off by one would share them).
  EXPECT_FALSE(SameAtlasCell(Quads(*font, "\u2605")[0], Quads(*font, "\u2606")[0]));
  EXPECT_FALSE(SameAtlasCell(Quads(*font, "\u2190")[0], Quads(*font, "\u2192")[0]));
}

TEST_F(FontAtlas, CharactersOutsideTheAtlasShowAsQuestionMarks) {
  for (const char* text : {"\u4E2D", "\u2028" /* inside the gap after U+2027 */, "\u2C00"}) {
    auto quads = Quads(*font, text);
    ASSERT_EQ(quads.size(), 1u) << text;
    EXPECT_TRUE(SameAtlasCell(quads[0], question[0])) << text;
  }
}

}  // namespace
