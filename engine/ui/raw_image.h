#pragma once
// A texture shown as it is, typically one whose contents change every frame (the splash clip's
// video surface, a render target). Not a pointer target unless asked.
#include <memory>

#include "engine/ui/graphic.h"

namespace engine {

class Texture2D;

class RawImage : public Graphic {
 public:
  RawImage() { raycastTarget = false; }
  std::shared_ptr<Texture2D> texture;  // null draws nothing
  UiRect uv{{0.f, 0.f}, {1.f, 1.f}};

  void AppendTo(UiDrawList& list, const UiDrawItem& base, const UiRect& rect, float scale,
                glm::vec4 tint) const override;
};

}  // namespace engine
