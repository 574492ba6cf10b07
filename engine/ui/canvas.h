#pragma once
// The root of a UI hierarchy. Screen-space canvases cover the screen and scale a reference
// resolution (720 x 1280, portrait) to it; world-space canvases are rectangles in the 3D scene.
#include <functional>
#include <optional>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/ui/ui_rect.h"

namespace engine {

enum class RenderMode {
  ScreenSpaceOverlay,  // drawn over everything, after the 3D view
  ScreenSpaceCamera,   // covers the screen like an overlay but is drawn with the 3D view, behind overlays
  WorldSpace,          // a rectangle in the scene, sized by its own rectangle transform
};

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  glm::vec2 referenceResolution{720.f, 1280.f};  // canvas units the layout is designed in
  // 0 scales by the width ratio, 1 by the height ratio, between blends them logarithmically.
  float matchWidthOrHeight = 0.5f;
  // Expand instead: scale by the smaller of the two ratios, so the whole reference rectangle
  // always fits and the screen adds room along its longer side (a landscape window gets width, a
  // tall phone height). matchWidthOrHeight is then unused.
  bool expand = false;
  int sortingOrder = 0;  // higher draws later, on top, and gets the pointer first
  // World-space and camera canvases: maps a screen pixel to canvas units, or nothing when the
  // point misses the canvas. Without it a world-space canvas receives no pointer input.
  std::function<std::optional<glm::vec2>(glm::vec2 screenPixels)> screenToCanvas;

  // Screen pixels per canvas unit (1 for world space).
  float ScaleFactor() const;
  // The root rectangle in canvas units: the scaled screen, or the own rectangle in world space.
  UiRect Rect() const;
  // A canvas with no canvas above it defines its own space; nested ones are plain elements.
  bool IsRoot() const;

 protected:
  void OnCreate() override;
};

}  // namespace engine
