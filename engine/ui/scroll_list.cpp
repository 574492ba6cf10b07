/*
 * Arranges the content's children and scrolls by moving the content itself. Layout places the
 * items, measures the content length, clamps the offset and calls ApplyOffset, which positions the
 * content in the viewport. Dragging goes through SetScrollOffset, which clamps against the length
 * that the last Layout measured, so after adding items Layout must run before scrolling to them.
 */
#include "engine/ui/scroll_list.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// Places an item by its top-left corner, in the content's space (origin at its top left, y up).
void PlaceTopLeft(RectTransform& item, glm::vec2 topLeft, glm::vec2 size) {
  // Both anchors sit on the parent's top-left corner, so the offsets alone define the size, and y
  // runs negative downwards.
  item.SetAnchors({0.f, 1.f}, {0.f, 1.f});
  item.offsetMin = {topLeft.x, topLeft.y - size.y};
  item.offsetMax = {topLeft.x + size.x, topLeft.y};
}
}  // namespace

void ScrollList::Layout() {
  auto* viewportRect = GetComponent<RectTransform>();
  if (!content || viewportRect == nullptr) return;
  const glm::vec2 viewport = viewportRect->CanvasRect().Size();
  const float left = padding.x, right = padding.y, top = padding.z, bottom = padding.w;
  float cursor = 0;
  int index = 0;
  int perRow = 1;
  if (layout == ScrollLayout::Grid) {
    // The extra spacing in the numerator stands for the gap the last column does not need. Width
    // 1000 with the default padding, spacing and cells gives 984 / 216, so 4 columns; the minimum
    // of 1 keeps the divisions below valid.
    perRow = columns > 0 ? columns
                         : std::max(1, static_cast<int>(std::floor((viewport.x - left - right + spacing) /
                                                                   (cellSize.x + spacing))));
  }
  for (Transform* child : content->GetTransform().Children()) {
    SceneObject& o = child->GetSceneObject();
    auto* item = o.GetComponent<RectTransform>();
    // Skipped children do not advance `index` or `cursor`, so they leave no hole.
    if (!o.ActiveSelf() || item == nullptr) continue;
    // PlaceTopLeft makes the anchors equal, so this returns the same length along the scroll axis
    // on the next run and repeated layouts do not drift.
    glm::vec2 size = item->SizeDelta();
    switch (layout) {
      case ScrollLayout::Vertical:
        size.x = viewport.x - left - right;
        PlaceTopLeft(*item, {left, -top - cursor}, size);
        cursor += size.y + spacing;
        break;
      case ScrollLayout::Horizontal:
        size.y = viewport.y - top - bottom;
        PlaceTopLeft(*item, {left + cursor, -top}, size);
        cursor += size.x + spacing;
        break;
      case ScrollLayout::Grid: {
        int col = index % perRow, row = index / perRow;
        PlaceTopLeft(*item,
                     {left + static_cast<float>(col) * (cellSize.x + spacing),
                      -top - static_cast<float>(row) * (cellSize.y + spacing)},
                     cellSize);
        break;
      }
    }
    ++index;
  }
  if (layout == ScrollLayout::Grid) {
    // Rounds up so a partly filled row counts: 9 items at 4 per row make 3 rows.
    int rows = (index + perRow - 1) / perRow;
    cursor = rows > 0 ? static_cast<float>(rows) * (cellSize.y + spacing) : 0.f;
  }
  // `cursor` ends one spacing past the last item, which is taken off here: 3 grid rows of 216 give
  // 648 - 16 = 632.
  float items = index > 0 ? cursor - spacing : 0.f;
  contentLength_ = items + (Vertical() ? top + bottom : left + right);
  // Must follow the new contentLength_, which MaxScrollOffset reads. It pulls the list back when
  // items have gone.
  offset_ = std::clamp(offset_, 0.f, MaxScrollOffset());
  ApplyOffset();
}

float ScrollList::MaxScrollOffset() const {
  auto* viewportRect = GetComponent<RectTransform>();
  if (viewportRect == nullptr) return 0.f;
  glm::vec2 viewport = viewportRect->CanvasRect().Size();
  return std::max(0.f, contentLength_ - (Vertical() ? viewport.y : viewport.x));
}

void ScrollList::SetScrollOffset(float offset) {
  offset_ = std::clamp(offset, 0.f, MaxScrollOffset());
  ApplyOffset();
}

void ScrollList::ApplyOffset() {
  if (!content) return;
  // The content hangs from the viewport's top-left corner and spans it across the other axis.
  glm::vec2 viewport = GetComponent<RectTransform>()->CanvasRect().Size();
  content->pivot = {0.f, 1.f};
  if (Vertical()) {
    content->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    // With length 664 and offset 100 the content runs from -564 to 100 around the viewport's top
    // edge, so 100 units are scrolled out above it.
    content->offsetMin = {0.f, offset_ - contentLength_};
    content->offsetMax = {0.f, offset_};
  } else {
    content->SetAnchors({0.f, 0.f}, {0.f, 1.f});
    content->offsetMin = {-offset_, 0.f};
    // Content shorter than the viewport is widened to fill it.
    content->offsetMax = {-offset_ + std::max(contentLength_, viewport.x), 0.f};
  }
}

void ScrollList::OnDrag(const PointerData& data) {
  Canvas* canvas = GetComponent<RectTransform>() ? GetComponent<RectTransform>()->RootCanvas() : nullptr;
  float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.f;
  // Content follows the finger: dragging up scrolls a column further down.
  float delta = Vertical() ? data.delta.y : -data.delta.x;
  // Pointer movement is in screen pixels and the offset in canvas units: 30 pixels at scale 1.5
  // scroll 20 units.
  SetScrollOffset(offset_ + delta / scale);
}

}  // namespace engine
