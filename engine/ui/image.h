#pragma once
// A rectangle filled with a colour, or with a texture (or a part of one, for a sprite sheet)
// tinted by that colour.
#include <memory>

#include "engine/ui/graphic.h"

namespace engine {

class Texture2D;

class Image : public Graphic {
 public:
  std::shared_ptr<Texture2D> texture;  // null: a flat colour
  UiRect uv{{0.f, 0.f}, {1.f, 1.f}};   // the sprite's part of the texture

  // A card's look, for an image without a texture (canvas units; all 0 by default: a plain quad).
  // The corners are rounded by `cornerRadius` (limited to half the shorter side); a border of
  // `borderWidth` in `borderColor` runs inside the edge; a soft shadow in `shadowColor`, its
  // edge fading over `shadowSoftness`, is drawn behind, moved by `shadowOffset`. The shadow is
  // only drawn, never hit by the pointer; the element's rectangle stays what the pointer sees.
  float cornerRadius = 0.f;
  float borderWidth = 0.f;
  glm::vec4 borderColor{0.f, 0.f, 0.f, 1.f};
  float shadowSoftness = 0.f;
  glm::vec2 shadowOffset{0.f, 0.f};
  glm::vec4 shadowColor{0.f, 0.f, 0.f, 0.f};

  void AppendTo(UiDrawList& list, const UiDrawItem& base, const UiRect& rect, float scale,
                glm::vec4 tint) const override;
};

}  // namespace engine
