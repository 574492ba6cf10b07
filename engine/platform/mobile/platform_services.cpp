/*
 * Holds an engine's platform services and builds the desktop version of each when it is first
 * asked for. Install swaps a part and returns it through the same accessor, so later callers get
 * the new object. Tick drives the parts that already exist and passes changes in advertisement
 * display on to Application.
 */
#include "engine/platform/mobile/platform_services.h"

#include "engine/platform/application/application.h"
#include "engine/platform/desktop/analytics_file.h"
#include "engine/platform/desktop/desktop_ad_network.h"
#include "engine/platform/desktop/desktop_notification_service.h"
#include "engine/platform/mobile/ad_network.h"
#include "engine/platform/mobile/mobile_runtime.h"
#include "engine/platform/mobile/notification_service.h"

namespace engine {

PlatformServices& PlatformServices::Get() {
  return Engine::Current().Platform();
}

PlatformServices* PlatformServices::Find() {
  return Engine::HasCurrent() ? Engine::Current().GetSystem<PlatformServices>() : nullptr;
}

// Defined here because the header only forward-declares the service types, and unique_ptr needs
// them complete to delete them.
PlatformServices::PlatformServices() = default;
PlatformServices::~PlatformServices() = default;

MobileRuntime& PlatformServices::Runtime() {
  if (!runtime_) runtime_ = std::make_unique<DesktopMobileRuntime>();
  return *runtime_;
}
AdNetwork& PlatformServices::Ads() {
  if (!ads_) ads_ = std::make_unique<DesktopAdNetwork>();
  return *ads_;
}
NotificationService& PlatformServices::Notifications() {
  if (!notifications_)
    notifications_ =
        std::make_unique<DesktopNotificationService>(Application::PersistentDataPath() / "save.sqlite");
  return *notifications_;
}
AnalyticsBackend& PlatformServices::Analytics() {
  if (!analytics_) analytics_ = std::make_unique<AnalyticsFile>();
  return *analytics_;
}

MobileRuntime& PlatformServices::Install(std::unique_ptr<MobileRuntime> runtime) {
  // The previous runtime is destroyed here, so references to it must not be kept across an
  // install. After a null pointer, Runtime() builds the desktop one.
  runtime_ = std::move(runtime);
  return Runtime();
}
AdNetwork& PlatformServices::Install(std::unique_ptr<AdNetwork> ads) {
  ads_ = std::move(ads);
  return Ads();
}
NotificationService& PlatformServices::Install(std::unique_ptr<NotificationService> notifications) {
  notifications_ = std::move(notifications);
  return Notifications();
}
AnalyticsBackend& PlatformServices::Install(std::unique_ptr<AnalyticsBackend> analytics) {
  analytics_ = std::move(analytics);
  return Analytics();
}

void PlatformServices::Tick(double now) {
  // Tests the member instead of calling Ads(), which would build a network. Ticking first means
  // the check below sees this frame's state.
  if (ads_) ads_->Tick(now);
  // An advertisement over the game pauses it, as a phone pauses an app under another activity.
  const bool adOnScreen = ads_ && ads_->IsShowing();
  // Application is told only when the state differs from what it holds, not on every frame.
  if (adOnScreen != Application::IsAdvertisementOnScreen())
    Application::NotifyAdvertisementOnScreen(adOnScreen);
  if (notifications_) notifications_->Tick(now);
}

}  // namespace engine
