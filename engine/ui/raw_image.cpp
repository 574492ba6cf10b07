/*
 * Appends one textured quad, tinted by colour times `tint`, and leaves the list untouched while
 * the texture is null.
 */
#include "engine/ui/raw_image.h"

namespace engine {

void RawImage::AppendTo(UiDrawList& list, const UiDrawItem& base, const UiRect& rect, float /*scale*/,
                        glm::vec4 tint) const {
  if (!texture) return;
  UiDrawItem item = base;
  item.what = UiDrawQuad{rect, color * tint, texture, uv};
  list.items.push_back(std::move(item));
}

}  // namespace engine
