#include "services/vexa_ad_controller.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "core/boot/vexa_log.h"
#include "core/loading/vexa_loader.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/platform/application/application.h"
#include "engine/platform/mobile/advertising.h"
#include "engine/platform/mobile/platform_services.h"
#include "engine/task/waits.h"

namespace {
// Sets a flag to false when the scope ends, also when a callback throws: a request that ended
// must never leave the controller busy for the rest of the run.
class ClearOnExit {
 public:
  explicit ClearOnExit(bool& flag) : flag_(flag) {}
  ~ClearOnExit() { flag_ = false; }
  ClearOnExit(const ClearOnExit&) = delete;
  ClearOnExit& operator=(const ClearOnExit&) = delete;

 private:
  // Held by reference, so the flag must outlive the guard.
  bool& flag_;
};
}  // namespace

// The two kinds differ only in these values and in the network calls chosen by kind, which lets
// one coroutine serve both.
const VexaAdController::RequestKind VexaAdController::kInterstitial{
    engine::AdKind::Interstitial, kInterstitialMaxWaits, "Ad not loaded", "Ad not prepared. Wait"};
const VexaAdController::RequestKind VexaAdController::kRewarded{engine::AdKind::Rewarded, kRewardedMaxWaits,
                                                                "ShowReward Ad not loaded ",
                                                                "ShowReward Ad not prepared. Wait"};

void VexaAdController::SubsystemRegistration() {
  Log("SubsystemRegistration");
  VexaLoader::SystemsInitializeFuncList.push_back(&VexaAdController::StartAd);
}

void VexaAdController::StartAd() {
  StartAdRoutine().Forget();  // a failure goes to the handler for unobserved failures
}

engine::Task<void> VexaAdController::StartAdRoutine() {
  Instantiate(true);
  Log("GrantDataPrivacyConsent");
  engine::Advertising::Initialize();
  co_await engine::NextFrame();
  engine::Advertising::GrantDataPrivacyConsent();  // for all networks; the user is not asked
}

void VexaAdController::Log(std::string_view message) {
  VexaLog::Log("VexaAdController", message);
}

engine::Task<void> VexaAdController::ShowInterstitialAd(DoAfter doAfter) {
  return ShowRequest(&kInterstitial, std::move(doAfter));
}

engine::Task<void> VexaAdController::ShowReward(DoAfter doAfter) {
  return ShowRequest(&kRewarded, std::move(doAfter));
}

engine::Task<void> VexaAdController::ShowRequest(const RequestKind* request, DoAfter doAfter) {
  if (showAdStarted) {
    // Refused, and answered at once as not shown: every request gets exactly one answer, so a
    // caller never waits for a callback that would never come.
    Log("Another advertisement request is in progress: refused");
    if (doAfter) doAfter(false);
    co_return;
  }
  showAdStarted = true;
  int counter = 0;
  for (;;) {
    const bool ready = request->kind == engine::AdKind::Interstitial
                           ? engine::Advertising::IsInterstitialReady()
                           : engine::Advertising::IsRewardedReady();
    if (ready) {
      showInterstitialAdDoAfter = std::move(doAfter);
      Show(*request);
      co_return;
    }
    if (counter >= request->maxWaits) {
      Log(request->notLoadedLine);
      ClearOnExit idle(showAdStarted);
      if (doAfter) doAfter(false);
      co_return;
    }
    Log(request->waitLine);
    co_await engine::Delay(kReadinessWaitMs, engine::DelayKind::Scaled);
    ++counter;
  }
}

void VexaAdController::Show(const RequestKind& request) {
  // Set before the network is called, so an end notification raised during the call itself is
  // accepted.
  _awaitingEnd = true;
  // Each show needs a fresh source: EndShownAd cancels the previous one, and a cancelled token
  // would stop the new timeout immediately.
  _endTimeout = engine::CancellationTokenSource();
  const bool taken = request.kind == engine::AdKind::Interstitial ? engine::Advertising::ShowInterstitial()
                                                                  : engine::Advertising::ShowRewarded();
  if (!taken) {
    // The network said why (an error line); no end notification will come.
    EndShownAd(false);
    return;
  }
  EndIfNeverReported(_endTimeout.Token()).Forget();
}

engine::Task<void> VexaAdController::EndIfNeverReported(engine::CancellationToken token) {
  // Only time without an advertisement on screen counts: one the player leaves open for minutes
  // still pays what it was shown for when it ends.
  auto realNow = [] { return engine::Engine::Current().GetTime().unscaledTime * 1000.0; };
  double counted = 0;  // milliseconds without an advertisement on screen
  double last = realNow();
  while (counted < kEndNotificationTimeoutMs) {
    co_await engine::Delay(std::min(kEndTimeoutStepMs, kEndNotificationTimeoutMs - counted),
                           engine::DelayKind::Real, engine::Phase::Update, token);
    if (!_awaitingEnd) co_return;
    const double now = realNow();
    if (!engine::Application::IsAdvertisementOnScreen()) counted += now - last;
    last = now;
  }
  engine::Log::Warning(
      fmt::format("VexaAdController: the ad network reported no end of the advertisement within {} s; it "
                  "counts as not shown",
                  kEndNotificationTimeoutMs / 1000));
  EndShownAd(false);
}

void VexaAdController::EndShownAd(bool shown) {
  _awaitingEnd = false;
  _endTimeout.Cancel();
  ClearOnExit idle(showAdStarted);  // after the callback: a request made from inside it is refused
  // Taken out before it is called: the request has had its answer, and what the callback holds
  // (a reference to its caller) goes with it, not with the controller's next request.
  DoAfter doAfter = std::exchange(showInterstitialAdDoAfter, nullptr);
  if (doAfter) doAfter(shown);
}

void VexaAdController::AdvertisingOnInterstitialAdCompleted(const std::string& network,
                                                            const std::string& placement) {
  Log(fmt::format("Interstitial ad has been closed. {0} location:{1}", network, placement));
  // The line is logged in any case, but the outcome counts only while an end is awaited; after a
  // timeout has answered false, a late close changes nothing.
  if (_awaitingEnd) EndShownAd(true);
}

void VexaAdController::AdvertisingOnRewardedAdCompleted(const std::string& network,
                                                        const std::string& placement) {
  Log(fmt::format("ShowReward  ad has been Completed. {0} location:{1}", network, placement));
  if (_awaitingEnd) EndShownAd(true);
}

void VexaAdController::AdvertisingOnRewardedAdSkipped(const std::string& network,
                                                      const std::string& placement) {
  Log(fmt::format("ShowReward  ad has been Skipped. {0} location:{1}", network, placement));
  if (_awaitingEnd) EndShownAd(false);
}

void VexaAdController::OnEnable() {
  VexaSingleton::OnEnable();
  _interstitialCompleted = engine::Advertising::InterstitialCompleted().Subscribe(
      [this](std::string network, std::string placement) {
        AdvertisingOnInterstitialAdCompleted(network, placement);
      });
  _rewardedCompleted =
      engine::Advertising::RewardedCompleted().Subscribe([this](std::string network, std::string placement) {
        AdvertisingOnRewardedAdCompleted(network, placement);
      });
  _rewardedSkipped =
      engine::Advertising::RewardedSkipped().Subscribe([this](std::string network, std::string placement) {
        AdvertisingOnRewardedAdSkipped(network, placement);
      });
}

void VexaAdController::OnDisable() {
  // Find, not Get: while the engine shuts down nothing new is made just to unsubscribe.
  engine::PlatformServices* platform = engine::PlatformServices::Find();
  if (platform == nullptr) return;
  platform->interstitialCompleted.Unsubscribe(_interstitialCompleted);
  platform->rewardedCompleted.Unsubscribe(_rewardedCompleted);
  platform->rewardedSkipped.Unsubscribe(_rewardedSkipped);
}
