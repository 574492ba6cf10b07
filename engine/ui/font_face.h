#pragma once
// A TrueType font read with stb_truetype: glyph metrics for text layout and coverage bitmaps for a
// renderer's glyph atlas. The UI's default font is DejaVu Sans, which covers Latin and Cyrillic.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/ui_rect.h"

namespace engine {

struct GlyphMetrics {
  int glyphIndex = 0;  // 0 is the font's "missing glyph" box
  float advance = 0;   // pen movement, in units of the pixel size (em-relative, times size)
  UiRect box;          // bitmap box relative to the pen on the baseline, same units
};

struct GlyphBitmap {
  int width = 0, height = 0;
  std::vector<unsigned char> coverage;  // row 0 is the top row, 0..255
};

class FontFace {
 public:
  // Null (and an error line naming the file) when it cannot be read.
  static std::shared_ptr<const FontFace> Load(const std::string& path);
  // DejaVu Sans, loaded once; null if the system lacks it.
  static std::shared_ptr<const FontFace> Default();
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Metrics for a line height of 1 unit (ascent - descent == 1); multiply by the font size.
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }  // negative
  float LineGap() const { return lineGap_; }
  const GlyphMetrics& Glyph(char32_t codepoint) const;
  float Kerning(int glyphA, int glyphB) const;  // per unit of size
  bool HasGlyph(char32_t codepoint) const { return Glyph(codepoint).glyphIndex != 0; }

  // Coverage of one glyph at a line height of `pixelSize` pixels.
  GlyphBitmap Rasterize(int glyphIndex, float pixelSize) const;

 private:
  FontFace() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  mutable std::unordered_map<char32_t, GlyphMetrics> cache_;
};

}  // namespace engine
