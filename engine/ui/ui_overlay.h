#pragma once
// Hands the UI to the renderer: in each drawn frame's overlay pass (after the cameras) the draw
// list of the screen-space canvases goes out through the renderer's overlay calls, clip by clip.
// Texts go as lines, drawn with the renderer's own glyph atlas at the positions laid out here.
// World-space canvases are not drawn yet.
#include "engine/core/event.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

class UiOverlay {
 public:
  UiOverlay();
  ~UiOverlay();
  UiOverlay(const UiOverlay&) = delete;
  UiOverlay& operator=(const UiOverlay&) = delete;

  // Sends `list` through the renderer's overlay calls (public for tests).
  static void Submit(const UiDrawList& list);

 private:
  SubscriptionId subscription_ = 0;
  UiDrawList list_;  // reused frame to frame
};

}  // namespace engine
