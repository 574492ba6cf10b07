#pragma once
// An advertising network as the platform drives it: initialise, record the data-privacy consent,
// say whether an advertisement of a kind is ready, show it, and report its end through
// Advertising's end notifications (Advertising::Raise), on the main thread inside a frame.
//
// The game talks to the network only through the Advertising facade; a network is installed per
// engine in PlatformServices (the desktop one by default, RecordingAdNetwork in tests).
#include <string>
#include <string_view>

namespace engine {

enum class AdKind { Interstitial, Rewarded };

// How a shown advertisement ended. An interstitial always ends completed (the user closed it);
// a rewarded one ends completed when watched to its end and skipped when closed before.
enum class AdEnd { InterstitialCompleted, RewardedCompleted, RewardedSkipped };

std::string_view ToString(AdKind kind);  // "interstitial", "rewarded"
std::string_view ToString(AdEnd end);    // "interstitial-completed", "rewarded-completed", "rewarded-skipped"

// Every request of the game uses the default placement; its name travels with the end notifications.
inline constexpr std::string_view kDefaultAdPlacement = "DefaultPlacement";

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  // The network's identifier as the end notifications carry it ("desktop", "recording").
  virtual std::string Identifier() const = 0;
  // Starts fetching advertisements; readiness checks and shows make sense after it.
  virtual void Initialize() = 0;
  // The user's data-privacy consent, for every network behind this one.
  virtual void GrantDataPrivacyConsent() = 0;
  virtual bool IsReady(AdKind kind) = 0;
  // Displays an advertisement; exactly one end notification follows later. False (with an error
  // line) when the network refuses: nothing ready, or another advertisement still on screen.
  virtual bool Show(AdKind kind) = 0;
  // Once per frame in the frame's "platform" step; `now` is the host clock in seconds since the engine
  // started, stamped at the frame's start (real in a window, simulated when headless).
  virtual void Tick(double /*now*/) {}
  // An advertisement covers the game now. The platform polls it each frame after Tick and pauses
  // the application while it holds (Application::NotifyAdvertisementOnScreen).
  virtual bool IsShowing() const { return false; }
};

}  // namespace engine
