#pragma once
// For tests: an ad network that records every call, answers readiness as the test sets it, and
// raises the end notifications only when the test says so.
#include <string>
#include <vector>

#include "engine/platform/mobile/ad_network.h"

namespace engine {

class RecordingAdNetwork : public AdNetwork {
 public:
  // Makes a fake network the current engine's and returns it (it lives as long as the engine or
  // until another network is installed).
  static RecordingAdNetwork& Install();

  std::string Identifier() const override { return "recording"; }
  void Initialize() override;
  void GrantDataPrivacyConsent() override;
  bool IsReady(AdKind kind) override;
  bool Show(AdKind kind) override;

  // Raise the end notifications as the network would, with this network's identifier and the
  // default placement.
  void RaiseInterstitialCompleted();
  void RaiseRewardedCompleted();
  void RaiseRewardedSkipped();

  // "Initialize", "GrantDataPrivacyConsent", "IsReady interstitial", "IsReady rewarded",
  // "Show interstitial", "Show rewarded", in call order.
  std::vector<std::string> calls;
  bool interstitialReady = false;  // what IsReady answers; Show does not change it
  bool rewardedReady = false;
  bool showAccepted = true;  // what Show answers (false: the network refused)
  bool onScreen = false;     // what IsShowing answers: the test puts an advertisement on screen
  bool IsShowing() const override { return onScreen; }
  bool consent = false;
  int Count(const std::string& call) const;
};

}  // namespace engine
