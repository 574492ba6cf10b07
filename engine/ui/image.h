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

  void AppendTo(UiDrawList& list, const UiDrawItem& base, const UiRect& rect, float scale,
                glm::vec4 tint) const override;
};

}  // namespace engine
