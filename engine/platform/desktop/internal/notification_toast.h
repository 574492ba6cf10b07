#pragma once
// A delivered notification shown over the game: a banner at the top of the screen with the
// title, subtitle and body, above every other canvas (the advertisement's too), for as long as
// its owner keeps it. It takes no touches, so what lies below stays usable. Object names:
// "NotificationToast" (the canvas), "NotificationToastPanel", "NotificationToastTitle",
// "NotificationToastSubtitle", "NotificationToastBody".
#include "engine/core/ref.h"
#include "engine/platform/mobile/notification.h"
#include "engine/scene/scene_object.h"

namespace engine {

class NotificationToast {
 public:
  // Above the advertisement overlay (30000) and every game canvas.
  static constexpr int kSortingOrder = 30001;

  explicit NotificationToast(const NotificationContent& content);
  ~NotificationToast();  // takes the banner off the screen
  NotificationToast(const NotificationToast&) = delete;
  NotificationToast& operator=(const NotificationToast&) = delete;

 private:
  Ref<SceneObject> root_;
};

}  // namespace engine
