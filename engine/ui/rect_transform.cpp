/*
 * Turns anchors, offsets and pivot into rectangles. RectIn does the arithmetic for one element;
 * CanvasRect climbs to the root canvas through RectOf and applies RectIn on the way back down, and
 * ScreenRect multiplies that result by the canvas's scale. Nothing is cached, so a changed anchor
 * or offset shows in the next call.
 */
#include "engine/ui/rect_transform.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {
glm::vec2 Lerp(glm::vec2 a, glm::vec2 b, glm::vec2 t) {
  return a + (b - a) * t;
}

// The element's rectangle in its root canvas's units, walking up through objects without one.
UiRect RectOf(const SceneObject& object) {
  // The root canvas ends the climb, and a RectTransform on that same object is ignored.
  if (auto* canvas = object.GetComponent<Canvas>(); canvas != nullptr && canvas->IsRoot())
    return canvas->Rect();
  const Transform* parent = object.GetTransform().Parent();
  UiRect parentRect = parent != nullptr ? RectOf(parent->GetSceneObject()) : UiRect{};
  if (auto* rect = object.GetComponent<RectTransform>()) return rect->RectIn(parentRect);
  return parentRect;
}
}  // namespace

glm::vec2 RectTransform::AnchoredPosition() const {
  return Lerp(offsetMin, offsetMax, pivot);
}

// Shifts both offsets by one delta, so the size stays as it was.
void RectTransform::SetAnchoredPosition(glm::vec2 position) {
  glm::vec2 delta = position - AnchoredPosition();
  offsetMin += delta;
  offsetMax += delta;
}

// With pivot 0.5 and position 0, a width of 320 gives offsets -160 and 160.
void RectTransform::SetSizeDelta(glm::vec2 size) {
  glm::vec2 at = AnchoredPosition();
  offsetMin = at - size * pivot;
  offsetMax = at + size * (glm::vec2(1.f) - pivot);
}

void RectTransform::Stretch(float margin) {
  SetAnchors({0.f, 0.f}, {1.f, 1.f});
  offsetMin = glm::vec2(margin);
  offsetMax = glm::vec2(-margin);
}

UiRect RectTransform::RectIn(const UiRect& parent) const {
  glm::vec2 size = parent.Size();
  // A square parent uses the normal placement.
  if (wide && size.x > size.y)
    return {parent.min + size * wide->anchorMin + wide->offsetMin,
            parent.min + size * wide->anchorMax + wide->offsetMax};
  return {parent.min + size * anchorMin + offsetMin, parent.min + size * anchorMax + offsetMax};
}

UiRect RectTransform::CanvasRect() const {
  return RectOf(GetSceneObject());
}

UiRect RectTransform::ScreenRect() const {
  Canvas* canvas = RootCanvas();
  return CanvasRect().Scaled(canvas != nullptr ? canvas->ScaleFactor() : 1.f);
}

// Keeps overwriting root while climbing, so the topmost canvas wins over nested ones.
Canvas* RectTransform::RootCanvas() const {
  Canvas* root = nullptr;
  for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent())
    if (auto* c = t->GetSceneObject().GetComponent<Canvas>()) root = c;
  return root;
}

}  // namespace engine
