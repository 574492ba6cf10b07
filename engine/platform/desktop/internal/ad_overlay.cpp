/*
 * Builds the advertisement screen once, in the constructor, and keeps references to the parts that
 * change later: the canvas, the countdown line and the close button. The countdown starts empty;
 * the owner updates it and the button's visibility through the setters. Clicking the button only
 * runs the owner's callback, and the canvas goes away when the overlay is destroyed.
 */
#include "engine/platform/desktop/internal/ad_overlay.h"

#include "engine/engine.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

namespace engine {

AdOverlay::AdOverlay(AdKind kind, std::function<void()> onClose) {
  UiNode canvas = UiNode::Canvas("AdOverlay", kSortingOrder);
  DontDestroyOnLoad(canvas.Object());  // the advertisement outlives a scene change behind it
  UiNode panel = canvas.Panel("AdOverlayPanel", {0.05f, 0.05f, 0.08f, 1.f}).Stretch();  // hides the game
  panel.Label("AdOverlayTitle", kind == AdKind::Rewarded ? "Rewarded advertisement" : "Advertisement", 56)
      .Anchors({0, 0.5f}, {1, 0.5f})
      .Size(0, 80)
      .At(0, 120)
      .Align(TextAlign::MiddleCenter);
  UiNode countdown = panel.Label("AdOverlayCountdown", "", 40, {0.85f, 0.85f, 0.85f, 1.f})
                         .Anchors({0, 0.5f}, {1, 0.5f})
                         .Size(0, 60)
                         .At(0, 20)
                         .Align(TextAlign::MiddleCenter);
  UiNode close = panel
                     .Button("AdCloseButton", kind == AdKind::Rewarded ? "Close (no reward)" : "Close",
                             std::move(onClose))
                     .Anchors({0.5f, 0}, {0.5f, 0})
                     .Pivot({0.5f, 0})
                     .Size(kind == AdKind::Rewarded ? 380 : 240, 100)
                     .At(0, 80);
  root_ = Ref<SceneObject>(&canvas.Object());
  countdown_ = Ref<Text>(countdown.Get<Text>());
  close_ = Ref<SceneObject>(&close.Object());
}

AdOverlay::~AdOverlay() {
  // An overlay that outlives the engine, or is destroyed after shutdown, must leave the scene
  // alone, so Destroy is called only while a running engine exists.
  if (root_ && Engine::HasCurrent() && !Engine::Current().IsShutDown()) Destroy(root_);
}

void AdOverlay::SetCountdown(const std::string& text) {
  // Compared first, so a caller may pass the same text every frame without assigning it again.
  if (countdown_ && countdown_->text != text) countdown_->text = text;
}

void AdOverlay::SetCloseButtonVisible(bool visible) {
  if (close_ && close_->ActiveSelf() != visible) close_->SetActive(visible);
}

}  // namespace engine
