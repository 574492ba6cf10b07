#pragma once
// The advertising operations of the mobile-services platform, as the game's ad controller uses
// them: initialise, grant data-privacy consent, readiness and show of an interstitial and of a
// rewarded advertisement, and the three end notifications. All use the default network and the
// default placement.
//
// Every operation refuses, with one error line, while the mobile-services runtime is not
// initialised (MobileServices::Initialize); a refused readiness check answers false. The end
// notifications are raised on the main thread inside a frame, never from inside Show.
#include <string>

#include "engine/core/event.h"
#include "engine/platform/mobile/ad_network.h"

namespace engine {

class Advertising {
 public:
  // Handlers receive the network's identifier and the placement.
  using EndNotification = Event<std::string, std::string>;

  static void Initialize();
  static void GrantDataPrivacyConsent();
  static bool IsInterstitialReady();
  // True when the network took the request; its end notification follows. False (with an error
  // line) when refused: then no end notification comes.
  static bool ShowInterstitial();
  static bool IsRewardedReady();
  static bool ShowRewarded();

  // Raised when a shown interstitial has been closed.
  static EndNotification& InterstitialCompleted();
  // Raised when the user watched a rewarded advertisement to its end.
  static EndNotification& RewardedCompleted();
  // Raised when the user closed a rewarded advertisement before its end.
  static EndNotification& RewardedSkipped();

  // For ad networks: raises the notification of `end` now.
  static void Raise(AdEnd end, const std::string& network, const std::string& placement);
};

}  // namespace engine
