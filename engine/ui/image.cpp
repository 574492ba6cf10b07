/*
 * Appends one quad to the draw list from a copy of `base`, with the colour multiplied by the tint;
 * an image without a texture is still drawn, as a flat colour.
 */
#include "engine/ui/image.h"

#include "engine/ui/raw_image.h"

namespace engine {

void Image::AppendTo(DrawList& list, const DrawItem& base, const UiRect& rect, float /*scale*/, glm::vec4 tint) const {
  DrawItem item = base;
  item.what = DrawQuad{rect, color * tint, texture, uv};
  list.items.push_back(std::move(item));
}

void RawImage::AppendTo(DrawList& list, const DrawItem& base, const UiRect& rect, float /*scale*/, glm::vec4 tint) const {
  if (!texture) return;
  DrawItem item = base;
  item.what = DrawQuad{rect, color * tint, texture, uv};
  list.items.push_back(std::move(item));
}

}  // namespace engine
