#pragma once
// Starts the mobile-services platform (the runtime the advertising and notification services run
// on) as the staged loader's first start-up action, one frame before the ad controller starts.
//
// Start-up order, counted from the frame F in which the loader runs its start-up actions:
//   F      mobile-services runtime initialised (here)
//   F + 1  ad controller created, advertising initialised (VexaAdController::StartAd)
//   F + 2  data-privacy consent granted to the ad networks
// The reminder component grants consent to the notification service and initialises it at its own
// first frame. The user is never asked.
#include <functional>
#include <string_view>

class VexaMobile {
 public:
  VexaMobile() = delete;

  // At the engine's earliest start-up hook: registers the start-up action with the loader's
  // first-priority list (the same action object each time it runs).
  static void SubsystemRegistration();

  // An information line tagged "VexaMobile" (information lines write nothing).
  static void Log(std::string_view message);

 private:
  static void StartMobileServices();
  static const std::function<void()>& StartupAction();
};
