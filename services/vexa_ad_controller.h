#pragma once
// The game's one point of contact with the ad network: shows an interstitial (after a won level)
// or a rewarded advertisement (to continue a lost run) on request, and reports the outcome through
// the request's callback: true when it was shown (an interstitial until closed, a rewarded one
// watched to its end), false otherwise.
//
//   VexaAdController::Instance()->ShowReward([](bool watched) { if (watched) Continue(); });
//
// Only one request runs at a time, across both kinds; a request made while one runs is refused:
// its task ends at once and its callback gets false at once. An advertisement that is not
// ready yet is waited for in steps of one second of game time (frozen while the time scale is 0):
// at most 4 waits for an interstitial, 16 for a rewarded one, then the request ends with false.
//
// The callback of every request is called exactly once:
//  - refused (another request in progress): false, at once;
//  - given up (never ready), or the network refused the show: false, at once;
//  - the network's end notification: true (interstitial closed, rewarded completed) or false
//    (rewarded skipped);
//  - no end notification within 120 s of real time without an advertisement on screen after the
//    show (time while one is on screen does not count): false, and the controller is idle again; an end
//    notification that comes later (or at any time no shown advertisement is waiting for its end) is ignored.
// The callback runs before the controller is idle again, so a request made from inside it is
// refused (and answered false).
//
// It starts itself as one of the staged loader's start-up actions (StartAd), a frame after the
// mobile-services runtime, and grants the ad networks the data-privacy consent; the user is not
// asked.
#include <functional>
#include <string>
#include <string_view>

#include "core/singletons/vexa_singleton.h"
#include "engine/core/event.h"
#include "engine/platform/mobile/ad_network.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"

class VexaAdController : public VexaSingleton<VexaAdController> {
 public:
  using DoAfter = std::function<void(bool)>;

  static constexpr int kInterstitialMaxWaits = 4;   // readiness checks 0 to 4
  static constexpr int kRewardedMaxWaits = 16;      // readiness checks 0 to 16
  static constexpr double kReadinessWaitMs = 1000;  // game time between readiness checks
  // Real time a shown advertisement has to report its end, counted only while no advertisement is
  // on screen (Application::IsAdvertisementOnScreen): the guard is against a network that took
  // its advertisement away without a word, never against a player who watches slowly.
  static constexpr double kEndNotificationTimeoutMs = 120'000;
  static constexpr double kEndTimeoutStepMs = 250;  // how finely the time without an advertisement is counted

  // At the engine's earliest start-up hook: registers StartAd with the loader's second list of
  // start-up actions.
  static void SubsystemRegistration();
  // Creates the controller under the singleton root (unless one exists), initialises advertising
  // and, a frame later, grants the data-privacy consent for all ad networks. Nobody waits for it.
  static void StartAd();

  // The task ends once the request has been handed to the ad network or given up (at once when it
  // is refused); the outcome comes only through `doAfter`.
  engine::Task<void> ShowInterstitialAd(DoAfter doAfter);
  engine::Task<void> ShowReward(DoAfter doAfter);

  // Handlers of the ad network's end notifications (the network's identifier, the placement).
  void AdvertisingOnInterstitialAdCompleted(const std::string& network, const std::string& placement);
  void AdvertisingOnRewardedAdCompleted(const std::string& network, const std::string& placement);
  void AdvertisingOnRewardedAdSkipped(const std::string& network, const std::string& placement);

  // An information line tagged "VexaAdController" (information lines write nothing).
  static void Log(std::string_view message);

  // A request is in progress (for tests and tools).
  bool ShowAdStarted() const { return showAdStarted; }

 protected:
  void OnEnable() override;   // calls the base first, then subscribes to the end notifications
  void OnDisable() override;  // unsubscribes them

 private:
  struct RequestKind {
    engine::AdKind kind;
    int maxWaits;
    const char* notLoadedLine;
    const char* waitLine;
  };
  static const RequestKind kInterstitial;
  static const RequestKind kRewarded;

  static engine::Task<void> StartAdRoutine();
  engine::Task<void> ShowRequest(const RequestKind* request, DoAfter doAfter);
  // Hands the stored request to the network; ends it with false when the network refuses.
  void Show(const RequestKind& request);
  // Ends the request that was handed to the network: its callback, then idle again.
  void EndShownAd(bool shown);
  // Ends a shown advertisement with false when its end has not been reported in time.
  engine::Task<void> EndIfNeverReported(engine::CancellationToken token);

  bool showAdStarted = false;
  // The callback of the request handed to the network; the end notification delivers to it,
  // whatever kind of advertisement ended. Cleared when it is called, so nothing it captured
  // outlives its request.
  DoAfter showInterstitialAdDoAfter;
  // A shown advertisement's end is awaited: an end notification is taken only while this is set.
  bool _awaitingEnd = false;
  engine::CancellationTokenSource _endTimeout;
  engine::SubscriptionId _interstitialCompleted = 0;
  engine::SubscriptionId _rewardedCompleted = 0;
  engine::SubscriptionId _rewardedSkipped = 0;
};
