/*
 * Lays out text in two passes. The first decodes the UTF-8 and distributes characters over lines,
 * with pen positions relative to each line's start, wrapping as it goes. The second knows the
 * number of lines and their widths, so it can align them in the rectangle and emit glyphs with
 * absolute positions. Spaces take part in both measuring and wrapping but produce no glyphs.
 */
#include "engine/ui/text_layout.h"

#include "engine/ui/font_face.h"
#include "engine/ui/utf8.h"

namespace engine {

namespace {
struct Placed {
  char32_t cp;
  // Points into the font's glyph cache, so the font must outlive the layout pass.
  const GlyphMetrics* m;
  float x;  // pen x within its line
};

bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x00A0;
}
}  // namespace

TextLayout LayoutText(const FontFace& font, std::string_view utf8, const UiRect& rect,
                      const TextStyle& style) {
  const std::u32string text = DecodeUtf8(utf8);
  const float size = style.size;
  const float maxWidth = rect.Size().x;
  // Starts with one line, so `lines.back()` is valid and empty text still has the height of a
  // line.
  std::vector<std::vector<Placed>> lines(1);
  float x = 0;
  int previousGlyph = -1;
  std::size_t wordStart = 0;  // index in the current line where the current word began

  auto newLine = [&] {
    lines.emplace_back();
    x = 0;
    previousGlyph = -1;
    wordStart = 0;
  };
  for (char32_t c : text) {
    if (c == U'\r') continue;
    if (c == U'\n') {
      newLine();
      continue;
    }
    const GlyphMetrics& m = font.Glyph(c);
    float kern = previousGlyph >= 0 ? font.Kerning(previousGlyph, m.glyphIndex) * size : 0.f;
    float advance = m.advance * size;
    auto& line = lines.back();
    // Spaces never trigger a wrap; they may hang past the edge, and the width below ignores them.
    if (IsSpace(c)) {
      line.push_back({c, &m, x + kern});
      x += kern + advance;
      wordStart = line.size();
      previousGlyph = m.glyphIndex;
      continue;
    }
    // Tests the right edge of the ink, not the advance, so blank space after the last glyph does
    // not force a break.
    float right = x + kern + m.box.max.x * size;
    // An empty line accepts any character, so even a rectangle narrower than one glyph gets one
    // per line.
    if (style.wrap && right > maxWidth && !line.empty()) {
      // Move the word so far to a new line; a word that fills a whole line is broken here.
      std::vector<Placed> carried;
      // With `wordStart` at 0 the word began the line, so nothing is carried and the break falls
      // between characters.
      if (wordStart > 0) carried.assign(line.begin() + static_cast<std::ptrdiff_t>(wordStart), line.end());
      if (wordStart > 0) line.resize(wordStart);
      while (!line.empty() && IsSpace(line.back().cp)) line.pop_back();
      // This can reallocate `lines`, so `line` must not be used after it.
      newLine();
      auto& next = lines.back();
      // Moves the carried word to the line's start: pens at 120 and 135 become 0 and 15.
      float shift = carried.empty() ? 0.f : carried.front().x;
      for (auto& p : carried) next.push_back({p.cp, p.m, p.x - shift});
      if (!carried.empty()) {
        const Placed& last = carried.back();
        x = last.x - shift + last.m->advance * size;
        previousGlyph = last.m->glyphIndex;
      }
      // The character may now follow nothing, so the kerning is worked out again.
      kern = previousGlyph >= 0 ? font.Kerning(previousGlyph, m.glyphIndex) * size : 0.f;
    }
    lines.back().push_back({c, &m, x + kern});
    x += kern + advance;
    previousGlyph = m.glyphIndex;
  }

  TextLayout layout;
  const float lineHeight = (font.Ascent() - font.Descent() + font.LineGap()) * size * style.lineSpacing;
  // The last line adds no gap or extra spacing: 3 lines of size 36 with spacing 1.5 and no font
  // gap give 2 * 54 + 36 = 144.
  layout.height = lineHeight * static_cast<float>(lines.size() - 1) + (font.Ascent() - font.Descent()) * size;
  // Half a unit of slack keeps rounding from reporting an overflow.
  layout.overflows = layout.height > rect.Size().y + 0.5f;
  // Relies on the order of TextAlign, three per row: MiddleRight is 5, so h is 2 and v is 1.
  int h = static_cast<int>(style.align) % 3;  // 0 left, 1 centre, 2 right
  int v = static_cast<int>(style.align) / 3;  // 0 upper, 1 middle, 2 lower
  float top = v == 0   ? rect.max.y
              : v == 1 ? rect.Center().y + layout.height * 0.5f
                       : rect.min.y + layout.height;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    auto& line = lines[li];
    float width = 0;
    for (const auto& p : line)
      if (!IsSpace(p.cp)) width = p.x + p.m->advance * size;
    float left = h == 0 ? rect.min.x : h == 1 ? rect.Center().x - width * 0.5f : rect.max.x - width;
    TextLine out;
    out.firstGlyph = static_cast<int>(layout.glyphs.size());
    out.width = width;
    out.baseline = top - font.Ascent() * size - lineHeight * static_cast<float>(li);
    std::size_t lastVisible = 0;
    for (std::size_t k = 0; k < line.size(); ++k)
      if (!IsSpace(line[k].cp)) lastVisible = k + 1;
    bool begun = false;
    for (std::size_t k = 0; k < lastVisible; ++k) {
      // Drops leading spaces from the string; the glyph pens still include their advance.
      begun = begun || !IsSpace(line[k].cp);
      if (begun) AppendUtf8(out.text, line[k].cp);
    }
    for (const auto& p : line) {
      if (IsSpace(p.cp)) continue;
      glm::vec2 pen{left + p.x, out.baseline};
      layout.glyphs.push_back({p.cp,
                               p.m->glyphIndex,
                               static_cast<int>(li),
                               pen,
                               {pen + p.m->box.min * size, pen + p.m->box.max * size}});
    }
    out.glyphCount = static_cast<int>(layout.glyphs.size()) - out.firstGlyph;
    layout.lines.push_back(out);
  }
  return layout;
}

}  // namespace engine
