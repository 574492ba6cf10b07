/*
 * Each override appends a line to `calls` and then answers from public fields, so a test can check
 * what was asked and in what order. The Raise methods go straight to Advertising and leave no
 * entry in `calls`.
 */
#include "engine/platform/recording/recording_ad_network.h"

#include <algorithm>

#include "engine/platform/mobile/advertising.h"
#include "engine/platform/mobile/platform_services.h"

namespace engine {

RecordingAdNetwork& RecordingAdNetwork::Install() {
  // The downcast relies on Install handing back the same object it was given.
  return static_cast<RecordingAdNetwork&>(
      PlatformServices::Get().Install(std::make_unique<RecordingAdNetwork>()));
}

void RecordingAdNetwork::Initialize() {
  calls.emplace_back("Initialize");
}

void RecordingAdNetwork::GrantDataPrivacyConsent() {
  calls.emplace_back("GrantDataPrivacyConsent");
  consent = true;
}

bool RecordingAdNetwork::IsReady(AdKind kind) {
  calls.push_back("IsReady " + std::string(ToString(kind)));
  // A kind other than Rewarded gets the interstitial answer.
  return kind == AdKind::Rewarded ? rewardedReady : interstitialReady;
}

bool RecordingAdNetwork::Show(AdKind kind) {
  calls.push_back("Show " + std::string(ToString(kind)));
  return showAccepted;
}

void RecordingAdNetwork::RaiseInterstitialCompleted() {
  Advertising::Raise(AdEnd::InterstitialCompleted, Identifier(), std::string(kDefaultAdPlacement));
}
void RecordingAdNetwork::RaiseRewardedCompleted() {
  Advertising::Raise(AdEnd::RewardedCompleted, Identifier(), std::string(kDefaultAdPlacement));
}
void RecordingAdNetwork::RaiseRewardedSkipped() {
  Advertising::Raise(AdEnd::RewardedSkipped, Identifier(), std::string(kDefaultAdPlacement));
}

// Whole strings are compared: after "Show rewarded", Count("Show") is 0 and Count("Show rewarded")
// is 1.
int RecordingAdNetwork::Count(const std::string& call) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

}  // namespace engine
