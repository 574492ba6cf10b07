#pragma once
// What the UI wants drawn this frame, in order, back to front: coloured and textured quads and
// runs of glyphs, each with its clip rectangle. Screen-space items are in pixels with the origin at
// the bottom left; items of a world-space canvas are in that canvas's units (place them with the
// canvas object's transform). A renderer fills one with UiSystem::BuildDrawList and draws it.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/ui_rect.h"

namespace engine {

class Texture2D;
class Canvas;
class FontFace;

struct UiDrawQuad {
  UiRect rect;
  glm::vec4 color{1.f};                // straight alpha, already multiplied by the groups' alpha
  std::shared_ptr<Texture2D> texture;  // null: a flat colour
  UiRect uv{{0.f, 0.f}, {1.f, 1.f}};   // texture coordinates, v upward
};

struct UiGlyph {
  UiRect rect;     // the glyph's bitmap box
  int glyphIndex;  // FontFace::Rasterize(glyphIndex, pixelSize) gives its coverage bitmap
};

// One laid-out line: its characters and where its baseline starts, for renderers that draw
// strings with their own glyph atlas instead of the glyph boxes.
struct UiTextLine {
  std::string utf8;
  glm::vec2 origin{0.f};
};

struct UiDrawText {
  std::shared_ptr<const FontFace> font;
  float pixelSize = 0;  // line height the glyphs were laid out at, in the list's units
  glm::vec4 color{1.f};
  std::vector<UiGlyph> glyphs;
  std::vector<UiTextLine> lines;
};

struct UiDrawItem {
  const Canvas* canvas = nullptr;  // the root canvas it belongs to
  UiRect clip;                     // draw only inside
  std::variant<UiDrawQuad, UiDrawText> what;
};

struct UiDrawList {
  std::vector<UiDrawItem> items;
  void Clear() { items.clear(); }
};

}  // namespace engine
