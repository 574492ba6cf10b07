/*
 * Turns a string into one draw item holding positioned glyphs and, for renderers that draw
 * strings, whole lines. AppendTo converts the rectangle to canvas units, gets the layout from a
 * one-entry cache, and scales the result back to the list's units.
 */
#include "engine/ui/text.h"

#include "engine/ui/font_face.h"
#include "engine/ui/utf8.h"

namespace engine {

const FontFace* Text::UsedFont() const {
  if (font) return font.get();
  static std::shared_ptr<const FontFace> fallback = FontFace::Default();
  return fallback.get();
}

const TextLayout& Text::Layout(const UiRect& rect) const {
  const FontFace* used = UsedFont();
  // The whole rectangle is compared, position included, because the laid-out glyphs hold absolute
  // positions. A new style field that affects layout must be added here, or changes to it would
  // return the old result.
  bool same = cache_.valid && cache_.text == text && cache_.font == used && cache_.rect == rect &&
              cache_.style.size == style.size && cache_.style.align == style.align &&
              cache_.style.wrap == style.wrap && cache_.style.lineSpacing == style.lineSpacing;
  if (same) return cache_.layout;
  cache_.text = text;
  cache_.style = style;
  cache_.rect = rect;
  cache_.font = used;
  cache_.layout = used != nullptr ? LayoutText(*used, text, rect, style) : TextLayout{};
  cache_.valid = true;
  return cache_.layout;
}

void Text::AppendTo(UiDrawList& list, const UiDrawItem& base, const UiRect& rect, float scale,
                    glm::vec4 tint) const {
  if (text.empty() || UsedFont() == nullptr) return;
  // Layout in canvas units, so wrapping does not change with the window size.
  const TextLayout& layout = Layout(rect.Scaled(1.f / scale));
  UiDrawText run;
  // The run shares ownership of the font, unlike the raw pointer used for layout.
  run.font = font ? font : FontFace::Default();
  // Size 36 at scale 1.5 rasterises at 54 pixels.
  run.pixelSize = style.size * scale;
  run.color = color * tint;
  run.glyphs.reserve(layout.glyphs.size());
  for (const auto& g : layout.glyphs) run.glyphs.push_back({g.box.Scaled(scale), g.glyphIndex});
  // Lines keep their inner spaces, so a string renderer spaces the words as laid out.
  for (const auto& line : layout.lines) {
    // Blank lines have no first glyph, and for a trailing one `firstGlyph` would index past the
    // end.
    if (line.glyphCount == 0) continue;
    UiTextLine out;
    const LaidGlyph& first = layout.glyphs[static_cast<std::size_t>(line.firstGlyph)];
    out.origin = first.pen * scale;
    out.utf8 = line.text;
    run.lines.push_back(std::move(out));
  }
  UiDrawItem item = base;
  item.what = std::move(run);
  list.items.push_back(std::move(item));
}

}  // namespace engine
