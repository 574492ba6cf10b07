#pragma once
// Where a UI element sits inside its parent's rectangle. The anchors are fractions of the parent
// rectangle (0 = left/bottom, 1 = right/top); the offsets are canvas units from the lower-left and
// upper-right anchor corners. Equal anchors give a fixed-size element; anchors (0,0)-(1,1) with
// zero offsets fill the parent. The pivot (fractions of the element) is the point that stays put
// when the size changes and that the anchored position places.
#include <optional>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 offsetMin{-50.f};  // canvas units; a 100 x 100 element by default
  glm::vec2 offsetMax{50.f};

  // A second placement for a parent wider than tall (a landscape window): when set, it takes the
  // place of the anchors and offsets above in such a parent. The pivot is shared.
  struct Placement {
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, offsetMin{-50.f}, offsetMax{50.f};
  };
  std::optional<Placement> wide;

  // offsetMax - offsetMin: the size beyond what the anchors span.
  glm::vec2 SizeDelta() const { return offsetMax - offsetMin; }
  // The pivot's place relative to the anchors' reference point (their pivot-weighted blend).
  glm::vec2 AnchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 position);
  // Sets the size beyond the anchors' span (the whole size for equal anchors), keeping the pivot.
  void SetSizeDelta(glm::vec2 size);
  void SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Fills the parent, `margin` canvas units in from each edge.
  void Stretch(float margin = 0.f);

  // This element's rectangle, given its parent's, in the same units.
  UiRect RectIn(const UiRect& parent) const;
  // In the root canvas's units (origin at its lower left).
  UiRect CanvasRect() const;
  // In screen pixels (bottom-left origin); canvas units for a world-space canvas.
  UiRect ScreenRect() const;
  // The root canvas above (or on) this element, or null.
  Canvas* RootCanvas() const;
};

}  // namespace engine
