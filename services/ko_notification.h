#pragma once
// Keeps exactly one reminder notification scheduled: each won level replaces any pending reminder
// by a new daily one, first shown 4 or 12 hours later so that it falls in the daytime.
//
// The game controller creates it under the singleton root when the game scene starts; at its first
// frame it grants the notification service the data-privacy consent (the user is not asked) and
// initialises it.
#include <chrono>

#include "core/singletons/vexa_singleton.h"
#include "engine/platform/mobile/notification.h"

class KoNotification : public VexaSingleton<KoNotification> {
 public:
  // Cancels every pending local notification of the game and schedules the reminder, repeating
  // daily. `_reward` is the number shown in the subtitle (the level the player plays next).
  void PushLocalNotifications(int _reward);

  // The delay of the first reminder for a local hour (0-23) when it is scheduled: 4 hours from
  // 08:xx to 18:xx (it comes between 12:xx and 22:xx), otherwise 12 hours.
  static std::chrono::hours ReminderDelay(int localHour);

 protected:
  void OnStart() override;  // consent and initialisation, then the base

 private:
  engine::NotificationContent notificationContent(int _reward) const;
};
