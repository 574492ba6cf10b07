#pragma once
// The desktop stand-in for the phone's ad network. After Initialize it loads one interstitial and
// one rewarded advertisement, each ready after the load delay. Showing one puts an AdOverlay over
// the game with a countdown:
//
//   - an interstitial shows its close button ("AdCloseButton") after kInterstitialCloseSeconds;
//     closing it ends it completed;
//   - a rewarded advertisement counts down kRewardedSeconds and then ends completed by itself; its
//     close button is there from the start, and closing it early ends it skipped.
//
// In headless runs nobody can click, so an interstitial closes itself when its countdown ends.
// After an advertisement ends, the next one of its kind loads again for the load delay. All
// times are host clock (real in a window, simulated when headless); game time scale has no
// effect. Ends are raised from the frame's "platform" step (the tick) or its "input" step (the click).
//
// Modes (--ads): normal (load delay 2 s), instant (ready at once; a shown advertisement ends
// completed in the next frame), never (nothing ever becomes ready), skip (like normal, but a
// rewarded advertisement closes itself after kSkipSeconds and ends skipped).
//
// Trace: kind "ad" with "event" "initialise", "consent", "load", "ready", "show", "end" (with
// "ad" and, for "end", "outcome"), and "refused" with the reason.
#include <memory>
#include <optional>
#include <string_view>

#include "engine/platform/mobile/ad_network.h"

namespace engine {

class AdOverlay;

enum class AdMode { Normal, Instant, Never, Skip };

std::string_view ToString(AdMode mode);  // "normal", "instant", "never", "skip"
std::optional<AdMode> ParseAdMode(std::string_view text);

class DesktopAdNetwork : public AdNetwork {
 public:
  static constexpr double kLoadDelaySeconds = 2.0;          // normal and skip modes
  static constexpr double kInterstitialCloseSeconds = 3.0;  // until the close button shows
  static constexpr double kRewardedSeconds = 5.0;           // watching to the end earns the reward
  static constexpr double kSkipSeconds = 1.0;               // skip mode: closed this early

  // The mode of the run (--ads), used by networks made afterwards. Normal unless set.
  static void SetRunMode(AdMode mode);
  static AdMode RunMode();

  // `closesItself`: an interstitial closes itself when its countdown ends (headless runs).
  explicit DesktopAdNetwork(AdMode mode = RunMode(), std::optional<bool> closesItself = std::nullopt);
  ~DesktopAdNetwork() override;

  std::string Identifier() const override { return "desktop"; }
  void Initialize() override;
  void GrantDataPrivacyConsent() override;
  bool IsReady(AdKind kind) override;
  bool Show(AdKind kind) override;
  void Tick(double now) override;

  AdMode Mode() const { return mode_; }
  bool HasConsent() const { return consent_; }
  bool IsShowing() const override { return showing_.has_value(); }

 private:
  enum class SlotState { Idle, Loading, Ready };
  struct Slot {
    SlotState state = SlotState::Idle;
    double readyAt = 0;  // host seconds, while loading
  };
  struct Showing {
    AdKind kind;
    double startedAt;
    std::unique_ptr<AdOverlay> overlay;
  };

  Slot& SlotOf(AdKind kind) { return slots_[kind == AdKind::Rewarded ? 1 : 0]; }
  void StartLoading(AdKind kind, double now);
  void End(AdEnd end);
  void Closed();  // the close button

  AdMode mode_;
  bool closesItself_;
  bool initialized_ = false;
  bool consent_ = false;
  Slot slots_[2];
  std::optional<Showing> showing_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // guards the close button's listener
};

}  // namespace engine
