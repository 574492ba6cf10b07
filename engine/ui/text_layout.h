#pragma once
// Lines and glyph positions of a text inside a rectangle: word wrapping at spaces (a word wider
// than the rectangle is broken between characters), explicit line breaks, alignment, kerning.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/ui_rect.h"

namespace engine {

class FontFace;

enum class TextAlign {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct LaidGlyph {
  char32_t codepoint;
  int glyphIndex;
  int line;
  glm::vec2 pen;  // where the pen stood on the baseline
  UiRect box;     // the glyph's ink box
};

struct TextLine {
  int firstGlyph = 0, glyphCount = 0;
  std::string text;    // UTF-8, from the first to the last visible character
  float width = 0;     // of the ink-carrying advance, trailing spaces excluded
  float baseline = 0;  // y of the baseline
};

struct TextLayout {
  std::vector<LaidGlyph> glyphs;  // visible characters only (no spaces or breaks)
  std::vector<TextLine> lines;
  float height = 0;        // of all lines together
  bool overflows = false;  // taller than the rectangle
};

struct TextStyle {
  float size = 36.f;  // line height in the rectangle's units (canvas units)
  TextAlign align = TextAlign::UpperLeft;
  bool wrap = true;         // false: only explicit breaks start a new line
  float lineSpacing = 1.f;  // multiple of the font's natural line distance
};

TextLayout LayoutText(const FontFace& font, std::string_view utf8, const UiRect& rect,
                      const TextStyle& style);

}  // namespace engine
