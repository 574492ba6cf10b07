#pragma once
// The UI's event system and draw-list source. It walks the root canvases in drawing order (camera
// and world canvases first, then overlays; within each, by sorting order, then hierarchy order),
// sends each pointer to the topmost element under it that takes the pointer, and answers whether
// a pointer is over the UI. It joins the engine as a system when the first canvas is created.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/engine.h"
#include "engine/input/pointer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_overlay.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;
class Graphic;
class PointerTarget;
class SceneObject;

// One element as the walk sees it; rectangles are in its root canvas's units.
struct UiVisit {
  SceneObject* object;
  const Canvas* canvas;
  UiRect rect;
  UiRect clip;  // the scroll-list viewports above it, intersected
  GroupEffect group;
};

class UiSystem : public EngineSystem {
 public:
  // The current engine's UI system (one of the engine's own systems, made with it).
  static UiSystem& Get();
  // Null when no engine is running or it has shut down.
  static UiSystem* Find();

  UiSystem();
  ~UiSystem() override;

  // Movement, in screen pixels, after which a press becomes a drag. About 2 mm on a phone.
  float dragThresholdPixels = 10.f;

  // The object of the topmost pointer target graphic at `screenPixels`, or null. Branches under a
  // group that does not block are skipped, so what lies behind them is found.
  SceneObject* Raycast(glm::vec2 screenPixels) const;
  // Whether the pointer's latest position this frame (or its last known one) is over the UI.
  bool IsPointerOverUI(int pointerId) const;

  // Fills `list` back to front with everything visible. Costs nothing unless a renderer calls it.
  void BuildDrawList(UiDrawList& list) const;
  // Every element in drawing order.
  void Walk(const std::function<void(const UiVisit&)>& visit) const;

  // Called with each pointer event in the input phase.
  void HandlePointer(const PointerEvent& event);

  void Shutdown() override;

 private:
  struct Press {
    Ref<Component> target;    // the pointer target that took the press (null if none or not interactable)
    Ref<SceneObject> hit;     // what the press landed on, for finding a drag target above it
    Ref<Component> dragging;  // the drag target once the press became a drag
    glm::vec2 pressPosition{0.f};
    glm::vec2 lastPosition{0.f};
  };
  std::map<int, Press> presses_;            // by pointer id
  std::map<int, glm::vec2> lastPositions_;  // by pointer id, for IsPointerOverUI
  SubscriptionId subscription_ = 0;
  std::unique_ptr<UiOverlay> overlay_;  // draws the UI when a renderer runs
};

// The first active pointer target (button, slider, scroll list) on `object` or above it, or null.
Component* PointerTargetOf(SceneObject* object);

bool IsPointerOverUI(int pointerId = PointerIds::kLeftMouse);

}  // namespace engine
