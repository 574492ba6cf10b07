#pragma once
// A clipped viewport over a content element whose active children it lays out in a column, a row
// or a grid, and which the pointer scrolls by dragging. The content is a child of the list; items
// are children of the content. A press that starts on an item's button and then drags scrolls the
// list instead of clicking.
#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_target.h"

namespace engine {

class RectTransform;

enum class ScrollLayout {
  Vertical,    // a column, top to bottom; items keep their height and get the list's width
  Horizontal,  // a row, left to right; items keep their width and get the list's height
  Grid,        // cells of cellSize, left to right then top to bottom, scrolling vertically
};

class ScrollList : public Component, public PointerTarget {
 public:
  Ref<RectTransform> content;
  ScrollLayout layout = ScrollLayout::Vertical;
  float spacing = 16.f;                       // canvas units between items
  glm::vec4 padding{16.f, 16.f, 16.f, 16.f};  // left, right, top, bottom, canvas units
  glm::vec2 cellSize{200.f, 200.f};           // grid cells, canvas units
  int columns = 0;                            // grid: 0 fits as many as the width allows

  // Places the items and sizes the content to hold them; the scroll position is clamped to it.
  // Runs every late phase, and can be called at once after adding items.
  void Layout();

  // Canvas units scrolled from the start (top for a column or grid, left for a row).
  float ScrollOffset() const { return offset_; }
  void SetScrollOffset(float offset);
  // How far it can scroll: content length minus viewport length, at least 0.
  float MaxScrollOffset() const;

  bool AcceptsInput() const override { return IsActiveAndEnabled(); }
  bool WantsDrag() const override { return true; }
  void OnDrag(const PointerData& data) override;

 protected:
  void OnLateUpdate() override { Layout(); }

 private:
  bool Vertical() const { return layout != ScrollLayout::Horizontal; }
  void ApplyOffset();
  float offset_ = 0.f;
  float contentLength_ = 0.f;  // along the scroll axis, canvas units
};

}  // namespace engine
