#pragma once
// The per-engine owner of the mobile-services platform and the analytics back end: the runtime
// and its started flag, the ad network, the notification service, the analytics back end, and the
// notifications they raise. The facades (MobileServices, Advertising, LocalNotifications,
// AnalyticsService) reach it through Get().
//
// Each part is the desktop implementation unless a test installs another (the Recording* fakes
// have an Install() that does it); a part is made on first use, so a run that never advertises
// never builds an ad network. Installing keeps the subscribers of the notifications. The ad
// network and the notification service are ticked once per frame in the frame's own "platform"
// step, after the tweens and before input is delivered.
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/engine.h"
#include "engine/platform/mobile/notification.h"

namespace engine {

class MobileRuntime;
class AdNetwork;
class NotificationService;
class AnalyticsBackend;

class PlatformServices : public EngineSystem {
 public:
  // The current engine's (one of the engine's own systems, made with it).
  static PlatformServices& Get();
  static PlatformServices* Find();

  PlatformServices();
  ~PlatformServices() override;

  MobileRuntime& Runtime();
  AdNetwork& Ads();
  NotificationService& Notifications();
  AnalyticsBackend& Analytics();
  bool HasAds() const { return ads_ != nullptr; }
  bool HasNotifications() const { return notifications_ != nullptr; }

  // Each returns the installed object, owned here until the engine goes or the next install.
  MobileRuntime& Install(std::unique_ptr<MobileRuntime> runtime);
  AdNetwork& Install(std::unique_ptr<AdNetwork> ads);
  NotificationService& Install(std::unique_ptr<NotificationService> notifications);
  AnalyticsBackend& Install(std::unique_ptr<AnalyticsBackend> analytics);

  bool runtimeInitialized = false;
  Event<std::string, std::string> interstitialCompleted, rewardedCompleted, rewardedSkipped;
  Event<ScheduledNotification> notificationDelivered;

  // Ticks the ad network and the notification service that exist; `now` is the unscaled game
  // time in seconds.
  void Tick(double now);

 private:
  std::unique_ptr<MobileRuntime> runtime_;
  std::unique_ptr<AdNetwork> ads_;
  std::unique_ptr<NotificationService> notifications_;
  std::unique_ptr<AnalyticsBackend> analytics_;
};

}  // namespace engine
