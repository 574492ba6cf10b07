/*
 * Loads a TrueType file and answers questions about its glyphs through stb_truetype. Load reads
 * the file and derives one scale that turns font units into fractions of the line height. Glyph,
 * Kerning and Rasterize reuse that scale, so callers multiply metrics by a font size. Glyph also
 * fills a cache from a const method without a lock, so threads sharing a font must synchronise
 * their calls to it.
 */
#include "engine/ui/font_face.h"

#include <fstream>
#include <iterator>
#include <mutex>

#include <stb_truetype.h>

#include "engine/core/log.h"

namespace engine {

struct FontFace::Impl {
  // `info` points into this buffer, so it must not be changed or freed while the font is in use.
  std::vector<unsigned char> data;  // stb_truetype reads the file in place
  stbtt_fontinfo info{};
  float unitScale = 1;  // font units to "line height 1"
};

// Defined here because destroying the unique_ptr needs the complete Impl type, which the header
// only declares.
FontFace::~FontFace() = default;

std::shared_ptr<const FontFace> FontFace::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Errorf("font '{}' cannot be opened", path);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
    Log::Errorf("font '{}' is not a TrueType font stb_truetype can read", path);
    return nullptr;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
  // Descent is negative, so the difference is the full height: ascent 1900 and descent -500 give
  // 1/2400, hence about 0.79 and -0.21 below.
  impl->unitScale = 1.f / static_cast<float>(ascent - descent);
  // The constructor is private, so std::make_shared could not call it.
  std::shared_ptr<FontFace> font(new FontFace());
  font->ascent_ = static_cast<float>(ascent) * impl->unitScale;
  font->descent_ = static_cast<float>(descent) * impl->unitScale;
  font->lineGap_ = static_cast<float>(gap) * impl->unitScale;
  // Moving the pointer leaves Impl at its address, so the pointers inside `info` stay valid.
  font->impl_ = std::move(impl);
  return font;
}

std::shared_ptr<const FontFace> FontFace::Default() {
  static std::once_flag once;
  static std::shared_ptr<const FontFace> font;
  // A failed load counts as done too: the null is kept and the file is not tried again.
  std::call_once(once, [] { font = Load(kDefaultPath); });
  return font;
}

// The returned reference survives later insertions, because unordered_map does not move its
// elements when it rehashes. LayoutText relies on this when it keeps pointers to metrics.
const GlyphMetrics& FontFace::Glyph(char32_t codepoint) const {
  if (auto it = cache_.find(codepoint); it != cache_.end()) return it->second;
  GlyphMetrics m;
  m.glyphIndex = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, m.glyphIndex, &advance, &bearing);
  m.advance = static_cast<float>(advance) * impl_->unitScale;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // A glyph without an outline, such as a space, has no box and keeps the default one.
  if (stbtt_GetGlyphBox(&impl_->info, m.glyphIndex, &x0, &y0, &x1, &y1)) {
    float s = impl_->unitScale;
    m.box = {{static_cast<float>(x0) * s, static_cast<float>(y0) * s},
             {static_cast<float>(x1) * s, static_cast<float>(y1) * s}};
  }
  return cache_.emplace(codepoint, m).first->second;
}

float FontFace::Kerning(int glyphA, int glyphB) const {
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, glyphA, glyphB)) * impl_->unitScale;
}

GlyphBitmap FontFace::Rasterize(int glyphIndex, float pixelSize) const {
  GlyphBitmap bitmap;
  float scale = impl_->unitScale * pixelSize;
  int xoff = 0, yoff = 0;
  unsigned char* pixels = stbtt_GetGlyphBitmap(&impl_->info, scale, scale, glyphIndex, &bitmap.width,
                                               &bitmap.height, &xoff, &yoff);
  if (pixels != nullptr) {
    // Widening before the multiplication keeps the byte count from being computed in int.
    bitmap.coverage.assign(pixels, pixels + static_cast<std::ptrdiff_t>(bitmap.width) * bitmap.height);
    stbtt_FreeBitmap(pixels, nullptr);
  }
  return bitmap;
}

}  // namespace engine
