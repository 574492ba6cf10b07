/*
 * Lays out text with the default font and checks line breaks, glyph positions and alignment, then
 * checks the UTF-8 decoder by itself. LayoutText returns lines and glyphs; a line finds its glyphs
 * through firstGlyph and glyphCount, which lets a test follow them back to the source characters.
 * Widths depend on the font, so they are compared with the rectangle instead of fixed numbers.
 */
#include "engine/ui/text_layout.h"

#include <gtest/gtest.h>

#include "engine/ui/font_face.h"
#include "engine/ui/utf8.h"

namespace {

using engine::TextAlign;
using engine::UiRect;

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = engine::FontFace::Default();
    // A fatal failure in SetUp keeps the test body from running, so the tests may dereference
    // font.
    ASSERT_NE(font, nullptr) << "DejaVu Sans must be installed";
  }
  std::shared_ptr<const engine::FontFace> font;
};

TEST_F(TextLayoutTest, ALongCyrillicLineWrapsAtSpacesInsideItsRectangle) {
  const std::string text =
      "Приложение закрывается! Загрузка сцены до ядра в редакторе. Съешь же ещё этих мягких французских "
      "булок";
  const UiRect rect{{100, 100}, {500, 900}};
  engine::TextStyle style;
  style.size = 36;
  auto layout = engine::LayoutText(*font, text, rect, style);

  ASSERT_GT(layout.lines.size(), 3u);
  std::u32string seen;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const auto& line = layout.lines[i];
    EXPECT_LE(line.width, rect.Size().x) << "line " << i;
    if (i > 0) {
      // y points up, so each baseline is lower than the one before. The font's metrics are for
      // size 1 and are multiplied by the text size of 36.
      EXPECT_NEAR(layout.lines[i - 1].baseline - line.baseline,
                  36 * (font->Ascent() - font->Descent() + font->LineGap()), 0.01f);
    }
  }
  for (const auto& g : layout.glyphs) {
    EXPECT_NE(g.glyphIndex, 0) << "missing glyph for U+" << std::hex << static_cast<unsigned>(g.codepoint);
    // Allows 2 units on the left, since a glyph's box may begin before its pen position.
    EXPECT_GE(g.box.min.x, rect.min.x - 2);
    EXPECT_LE(g.box.max.x, rect.max.x + 0.01f);
    seen.push_back(g.codepoint);
  }
  // Every visible character is kept, in order; only the spaces at line breaks are gone.
  std::u32string expected;
  // Leaves out every space, so the comparison also shows that spaces get no glyph, even in the
  // middle of a line.
  for (char32_t c : engine::DecodeUtf8(text))
    if (c != U' ') expected.push_back(c);
  EXPECT_EQ(seen, expected);
  // Lines break only between words: in the text, each line's last glyph is followed by a space.
  const std::u32string decoded = engine::DecodeUtf8(text);
  // Walks the decoded text alongside the glyphs. After a line's last glyph it stands on the next
  // character, which has to be a space for every line but the last.
  std::size_t at = 0;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const auto& line = layout.lines[i];
    for (int k = 0; k < line.glyphCount; ++k) {
      while (decoded[at] == U' ') ++at;
      ASSERT_EQ(decoded[at], layout.glyphs[static_cast<std::size_t>(line.firstGlyph + k)].codepoint);
      ++at;
    }
    if (i + 1 < layout.lines.size()) {
      EXPECT_EQ(decoded[at], U' ') << "line " << i << " ends inside a word";
    }
  }
  EXPECT_FALSE(layout.overflows);
}

TEST_F(TextLayoutTest, AlignmentWrappingAndBreaks) {
  const UiRect rect{{0, 0}, {600, 300}};
  engine::TextStyle style;
  style.size = 40;
  style.wrap = false;
  style.align = TextAlign::MiddleCenter;
  auto centred = engine::LayoutText(*font, "Пауза", rect, style);
  ASSERT_EQ(centred.lines.size(), 1u);
  float left = centred.glyphs.front().pen.x;
  EXPECT_NEAR(left + centred.lines[0].width / 2, 300, 0.5f);

  style.align = TextAlign::LowerRight;
  auto right = engine::LayoutText(*font, "Пауза", rect, style);
  EXPECT_NEAR(right.glyphs.front().pen.x + right.lines[0].width, 600, 0.5f);
  EXPECT_LT(right.glyphs.front().pen.y, centred.glyphs.front().pen.y);

  auto noWrap = engine::LayoutText(*font, std::string(60, 'W'), rect, style);
  EXPECT_EQ(noWrap.lines.size(), 1u) << "without wrapping only breaks start lines";
  // The empty line between the two adjacent breaks counts too: one, two, blank, four.
  auto breaks = engine::LayoutText(*font, "one\ntwo\n\nfour", rect, style);
  EXPECT_EQ(breaks.lines.size(), 4u);

  style.wrap = true;
  auto longWord = engine::LayoutText(*font, std::string(60, 'W'), rect, style);
  EXPECT_GT(longWord.lines.size(), 1u) << "a word wider than the rectangle is broken";
  for (const auto& line : longWord.lines) EXPECT_LE(line.width, 600.f);
  EXPECT_TRUE(longWord.overflows == (longWord.height > 300));
}

TEST(Utf8, DecodesAndReplacesBrokenSequences) {
  EXPECT_EQ(engine::DecodeUtf8("Aя€😀"), U"Aя€😀");
  EXPECT_EQ(engine::DecodeUtf8("a\xD1"), U"a\uFFFD") << "cut short at the end";
  // C0 can never start a valid sequence and AF is a lone continuation byte, so each gets a
  // replacement of its own.
  EXPECT_EQ(engine::DecodeUtf8("\xC0\xAF!"), U"\uFFFD\uFFFD!") << "overlong";
  // After ED only 80 to 9F may follow, so A0 does not continue the sequence and the three bytes
  // are replaced one by one.
  EXPECT_EQ(engine::DecodeUtf8("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD") << "a surrogate";
  EXPECT_EQ(engine::DecodeUtf8("\x80x"), U"\uFFFDx");
}

}  // namespace
