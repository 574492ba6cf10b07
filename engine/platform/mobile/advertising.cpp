/*
 * Passes the game's advertising requests to the installed network and carries the ends of
 * advertisements back. Each request first goes through MobileServices::Require, and a refusal
 * there keeps the network from being called at all. In the other direction a network calls Raise,
 * which fires one of three events held in PlatformServices, the same ones the accessors return.
 * Neither the accessors nor Raise make that check, so handlers can be attached before the runtime
 * is initialised.
 */
#include "engine/platform/mobile/advertising.h"

#include "engine/platform/mobile/mobile_services.h"
#include "engine/platform/mobile/platform_services.h"

namespace engine {

std::string_view ToString(AdKind kind) {
  return kind == AdKind::Rewarded ? "rewarded" : "interstitial";
}

std::string_view ToString(AdEnd end) {
  switch (end) {
    case AdEnd::InterstitialCompleted:
      return "interstitial-completed";
    case AdEnd::RewardedCompleted:
      return "rewarded-completed";
    case AdEnd::RewardedSkipped:
      return "rewarded-skipped";
  }
  // Reached only by a value outside the enum; such a value reads as a completed interstitial.
  return "interstitial-completed";
}

void Advertising::Initialize() {
  if (MobileServices::Require("advertising: initialise")) PlatformServices::Get().Ads().Initialize();
}

void Advertising::GrantDataPrivacyConsent() {
  if (MobileServices::Require("advertising: grant data-privacy consent"))
    PlatformServices::Get().Ads().GrantDataPrivacyConsent();
}

bool Advertising::IsInterstitialReady() {
  // False has two meanings here: the runtime refused the call, or the network has nothing ready.
  return MobileServices::Require("advertising: is an interstitial ready") &&
         PlatformServices::Get().Ads().IsReady(AdKind::Interstitial);
}

bool Advertising::ShowInterstitial() {
  return MobileServices::Require("advertising: show interstitial") &&
         PlatformServices::Get().Ads().Show(AdKind::Interstitial);
}

bool Advertising::IsRewardedReady() {
  return MobileServices::Require("advertising: is a rewarded advertisement ready") &&
         PlatformServices::Get().Ads().IsReady(AdKind::Rewarded);
}

bool Advertising::ShowRewarded() {
  return MobileServices::Require("advertising: show rewarded advertisement") &&
         PlatformServices::Get().Ads().Show(AdKind::Rewarded);
}

Advertising::EndNotification& Advertising::InterstitialCompleted() {
  return PlatformServices::Get().interstitialCompleted;
}
Advertising::EndNotification& Advertising::RewardedCompleted() {
  return PlatformServices::Get().rewardedCompleted;
}
Advertising::EndNotification& Advertising::RewardedSkipped() {
  return PlatformServices::Get().rewardedSkipped;
}

void Advertising::Raise(AdEnd end, const std::string& network, const std::string& placement) {
  PlatformServices& p = PlatformServices::Get();
  switch (end) {
    case AdEnd::InterstitialCompleted:
      // The network goes first and the placement second. Both are strings, so swapping them would
      // compile unnoticed.
      p.interstitialCompleted.Raise(network, placement);
      break;
    case AdEnd::RewardedCompleted:
      p.rewardedCompleted.Raise(network, placement);
      break;
    case AdEnd::RewardedSkipped:
      p.rewardedSkipped.Raise(network, placement);
      break;
  }
}

}  // namespace engine
