#pragma once
// A full-screen advertisement over the game: a dark panel that takes every touch, a title, a
// countdown line and a close button, drawn above every game canvas. Object names (automation
// scripts click by name): "AdOverlay" (the canvas), "AdOverlayPanel", "AdOverlayTitle",
// "AdOverlayCountdown", "AdCloseButton" (with its label "AdCloseButtonLabel").
#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/platform/mobile/ad_network.h"
#include "engine/scene/scene_object.h"

namespace engine {

class Text;

class AdOverlay {
 public:
  // Above every game canvas; only a notification toast is drawn over it.
  static constexpr int kSortingOrder = 30000;

  // `onClose` runs when the close button is clicked.
  AdOverlay(AdKind kind, std::function<void()> onClose);
  ~AdOverlay();  // takes the overlay off the screen
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  void SetCountdown(const std::string& text);
  void SetCloseButtonVisible(bool visible);

 private:
  Ref<SceneObject> root_;
  Ref<Text> countdown_;
  Ref<SceneObject> close_;
};

}  // namespace engine
