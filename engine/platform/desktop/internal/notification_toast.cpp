/*
 * Builds a banner from a notification's content and keeps only a reference to its canvas, since
 * nothing on it changes afterwards. The banner has no timer: it stays until its owner destroys
 * this object.
 */
#include "engine/platform/desktop/internal/notification_toast.h"

#include "engine/engine.h"
#include "engine/ui/ui_builder.h"

namespace engine {

NotificationToast::NotificationToast(const NotificationContent& content) {
  UiNode canvas = UiNode::Canvas("NotificationToast", kSortingOrder);
  DontDestroyOnLoad(canvas.Object());  // a scene change must not take it away early
  canvas.Group(1.f, false, false);     // touches go through to the game (or the advertisement) below
  UiNode panel = canvas.Panel("NotificationToastPanel", {0.12f, 0.12f, 0.16f, 0.94f})
                     .Anchors({0.5f, 1.f}, {0.5f, 1.f})
                     .Pivot({0.5f, 1.f})
                     .Size(680, 220)
                     .At(0, -24);
  // The negative width is relative to the stretched panel: 680 - 40 leaves 640. The title covers
  // 16 to 66 below the panel's top and the subtitle 70 to 110, so changing one offset or height
  // means checking the others.
  panel.Label("NotificationToastTitle", content.title, 40)
      .Anchors({0, 1}, {1, 1})
      .Pivot({0.5f, 1})
      .Size(-40, 50)
      .At(0, -16)
      .Align(TextAlign::UpperLeft);
  panel.Label("NotificationToastSubtitle", content.subtitle, 32, {0.8f, 0.85f, 1.f, 1.f})
      .Anchors({0, 1}, {1, 1})
      .Pivot({0.5f, 1})
      .Size(-40, 40)
      .At(0, -70)
      .Align(TextAlign::UpperLeft);
  panel.Label("NotificationToastBody", content.body, 28, {0.9f, 0.9f, 0.9f, 1.f})
      .Anchors({0, 0}, {1, 1})
      .Size(-40, -132)
      .At(0, -50)
      .Align(TextAlign::UpperLeft);
  root_ = Ref<SceneObject>(&canvas.Object());
}

NotificationToast::~NotificationToast() {
  // The canvas is destroyed only while an engine is current and not shut down.
  if (root_ && Engine::HasCurrent() && !Engine::Current().IsShutDown()) Destroy(root_);
}

}  // namespace engine
