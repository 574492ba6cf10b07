#pragma once
// The desktop stand-in for the phone's notification service. The schedule lives in the save
// database (NotificationStore), so it survives restarts and `vorrin-dash --notifications` can
// list it. Once initialised, the service checks each frame whether a notification's time has come
// on the wall clock; such a notification is logged ("notification: <title> | <subtitle> |
// <body>"), written to the trace, raised through LocalNotifications::Delivered, and shown as a
// toast for kToastSeconds of host time (toasts due together are shown one after another). A
// one-off notification then leaves the schedule; a daily one moves to its next day.
//
// A notification whose time passed while the game was not running is delivered once, at the next
// run's initialisation; a daily one then moves to its first time after now (missed days are not
// delivered one by one).
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/platform/mobile/notification_service.h"
#include "engine/platform/mobile/notification_store.h"

namespace engine {

class NotificationToast;

class DesktopNotificationService : public NotificationService {
 public:
  static constexpr double kToastSeconds = 4.0;  // how long a toast stays, host clock

  using WallClock = std::function<NotificationTime()>;
  // `file`: the save database. `clock`: the wall clock (tests pass their own); empty for the system's.
  explicit DesktopNotificationService(std::filesystem::path file, WallClock clock = {});
  ~DesktopNotificationService() override;

  void GrantDataPrivacyConsent() override;
  void Initialize() override;
  bool IsInitialized() const override { return initialized_; }
  void CancelAllPending() override;
  std::int64_t Schedule(const NotificationContent& content, NotificationTime fireTime,
                        NotificationRepeat repeat) override;
  std::vector<ScheduledNotification> Pending() const override { return store_.All(); }
  NotificationTime Now() const override;
  void Tick(double hostNow) override;

  bool HasConsent() const { return consent_; }
  bool IsPersistent() const { return store_.IsPersistent(); }
  bool IsShowingToast() const { return toast_ != nullptr; }

 private:
  void DeliverDue(NotificationTime now);
  NotificationStore store_;
  WallClock clock_;
  bool consent_ = false;
  bool initialized_ = false;
  std::deque<NotificationContent> toastQueue_;
  std::unique_ptr<NotificationToast> toast_;
  double toastEnds_ = 0;
};

}  // namespace engine
