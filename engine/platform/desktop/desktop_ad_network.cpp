/*
 * Acts out loading, showing and ending advertisements as a small state machine with one slot per
 * kind. Initialize starts both slots loading, Tick turns a due slot ready and advances the
 * advertisement on screen, and Show uses up a ready slot and puts up an overlay. Whether Tick or
 * the close button finishes it, End clears the screen, starts the next load and raises the
 * outcome. Show is refused before Initialize, and loads and countdowns advance only while Tick is
 * called.
 */
#include "engine/platform/desktop/desktop_ad_network.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/engine.h"
#include "engine/platform/application/application.h"
#include "engine/platform/desktop/internal/ad_overlay.h"
#include "engine/platform/mobile/advertising.h"

namespace engine {

namespace {
AdMode g_runMode = AdMode::Normal;

double HostNow() {
  return Engine::Current().GetTime().unscaledTime;
}

void TraceAd(const char* event, nlohmann::json fields = nlohmann::json::object()) {
  if (!Trace::Enabled()) return;
  fields["event"] = event;
  Trace::Write("ad", std::move(fields));
}

// Whole seconds left, counting 2.01 as 3 so the display reaches 0 exactly at the end.
int SecondsLeft(double seconds) {
  // The small subtraction absorbs rounding error, so a hair over 2 still shows 2 and not 3.
  return static_cast<int>(std::ceil(seconds - 1e-9));
}
}  // namespace

std::string_view ToString(AdMode mode) {
  switch (mode) {
    case AdMode::Normal:
      return "normal";
    case AdMode::Instant:
      return "instant";
    case AdMode::Never:
      return "never";
    case AdMode::Skip:
      return "skip";
  }
  return "normal";
}

std::optional<AdMode> ParseAdMode(std::string_view text) {
  for (AdMode m : {AdMode::Normal, AdMode::Instant, AdMode::Never, AdMode::Skip})
    if (text == ToString(m)) return m;
  return std::nullopt;
}

void DesktopAdNetwork::SetRunMode(AdMode mode) {
  g_runMode = mode;
}
AdMode DesktopAdNetwork::RunMode() {
  return g_runMode;
}

DesktopAdNetwork::DesktopAdNetwork(AdMode mode, std::optional<bool> closesItself)
    : mode_(mode), closesItself_(closesItself.value_or(Application::IsHeadless())) {}

DesktopAdNetwork::~DesktopAdNetwork() = default;

void DesktopAdNetwork::Initialize() {
  // A repeated call must not restart the slots, which would throw away an advertisement that is
  // already loaded.
  if (initialized_) {
    Log::Debug("ad network: already initialised");
    return;
  }
  initialized_ = true;
  TraceAd("initialise", {{"network", Identifier()}, {"mode", ToString(mode_)}});
  double now = HostNow();
  StartLoading(AdKind::Interstitial, now);
  StartLoading(AdKind::Rewarded, now);
}

void DesktopAdNetwork::GrantDataPrivacyConsent() {
  consent_ = true;
  Log::Debug("ad network: data-privacy consent granted for all networks");
  TraceAd("consent", {{"granted", true}, {"networks", "all"}});
}

// Tells only about the slot: it can be true for one kind while the other is on screen, when Show
// would still refuse.
bool DesktopAdNetwork::IsReady(AdKind kind) {
  return SlotOf(kind).state == SlotState::Ready;
}

bool DesktopAdNetwork::Show(AdKind kind) {
  const char* reason = !initialized_                            ? "advertising is not initialised"
                       : showing_                               ? "another advertisement is on screen"
                       : SlotOf(kind).state != SlotState::Ready ? "none is ready"
                                                                : nullptr;
  if (reason != nullptr) {
    Log::Errorf("ad network: show {}: refused, {}", ToString(kind), reason);
    TraceAd("refused", {{"ad", ToString(kind)}, {"reason", reason}});
    return false;
  }
  // The slot stays idle while its advertisement is on screen; End starts the next load, so the
  // load delay counts from the end and not from here.
  SlotOf(kind).state = SlotState::Idle;
  // The listener holds a weak reference so that it does not touch this object once alive_ is gone.
  // alive_ is declared last and therefore destroyed first, before the overlay held in showing_.
  std::weak_ptr<int> alive = alive_;
  auto overlay = std::make_unique<AdOverlay>(kind, [this, alive] {
    if (!alive.expired()) Closed();
  });
  overlay->SetCloseButtonVisible(kind == AdKind::Rewarded);
  showing_ = Showing{kind, HostNow(), std::move(overlay)};
  TraceAd("show", {{"ad", ToString(kind)}});
  Tick(showing_->startedAt);  // the countdown's first text
  return true;
}

void DesktopAdNetwork::Tick(double now) {
  for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded}) {
    Slot& slot = SlotOf(kind);
    // In never mode readyAt is infinity, so this test cannot pass.
    if (slot.state == SlotState::Loading && now >= slot.readyAt) {
      slot.state = SlotState::Ready;
      TraceAd("ready", {{"ad", ToString(kind)}});
    }
  }
  if (!showing_) return;
  double elapsed = now - showing_->startedAt;
  if (mode_ == AdMode::Instant) {
    // Show itself calls Tick with an elapsed time of 0; the strict comparison keeps the
    // advertisement up until a later tick, so Show returns before the end is raised.
    if (elapsed > 0)
      End(showing_->kind == AdKind::Rewarded ? AdEnd::RewardedCompleted : AdEnd::InterstitialCompleted);
    return;
  }
  // End destroys the overlay, so this reference must not be used after calling it.
  AdOverlay& overlay = *showing_->overlay;
  if (showing_->kind == AdKind::Interstitial) {
    double left = kInterstitialCloseSeconds - elapsed;
    if (left > 0) {
      overlay.SetCountdown(fmt::format("You can close it in {}", SecondsLeft(left)));
      return;
    }
    overlay.SetCountdown("");
    overlay.SetCloseButtonVisible(true);
    if (closesItself_) End(AdEnd::InterstitialCompleted);
    return;
  }
  // Tested before completion, so a long frame that jumps from 0.5 to 6 seconds still ends skipped
  // in this mode.
  if (mode_ == AdMode::Skip && elapsed >= kSkipSeconds) {
    End(AdEnd::RewardedSkipped);
    return;
  }
  double left = kRewardedSeconds - elapsed;
  if (left <= 0) {
    End(AdEnd::RewardedCompleted);
    return;
  }
  overlay.SetCountdown(fmt::format("Reward in {}", SecondsLeft(left)));
}

// Reads the clock afresh, since a click can come between ticks. An interstitial ignores a click
// before 3 seconds unless the mode is instant; a rewarded one closed at 4.9 seconds is skipped,
// and at 5 completed.
void DesktopAdNetwork::Closed() {
  if (!showing_) return;
  double elapsed = HostNow() - showing_->startedAt;
  if (showing_->kind == AdKind::Interstitial) {
    if (elapsed >= kInterstitialCloseSeconds || mode_ == AdMode::Instant) End(AdEnd::InterstitialCompleted);
    return;
  }
  End(elapsed >= kRewardedSeconds ? AdEnd::RewardedCompleted : AdEnd::RewardedSkipped);
}

void DesktopAdNetwork::StartLoading(AdKind kind, double now) {
  Slot& slot = SlotOf(kind);
  double delay = mode_ == AdMode::Instant ? 0.0
                 : mode_ == AdMode::Never ? std::numeric_limits<double>::infinity()
                                          : kLoadDelaySeconds;
  slot.state = SlotState::Loading;
  slot.readyAt = now + delay;
  TraceAd("load", {{"ad", ToString(kind)}});
  if (delay == 0) {
    slot.state = SlotState::Ready;
    TraceAd("ready", {{"ad", ToString(kind)}});
  }
}

void DesktopAdNetwork::End(AdEnd end) {
  // Copied out first, because the reset below destroys the value it is read from.
  AdKind kind = showing_->kind;
  double now = HostNow();
  showing_.reset();  // the overlay leaves the screen
  TraceAd("end", {{"ad", ToString(kind)}, {"outcome", ToString(end)}});
  Log::Debugf("ad network: {} ended: {}", ToString(kind), ToString(end));
  StartLoading(kind, now);
  // Raised last, when nothing is showing and the next load has begun, so a listener that calls
  // Show at once is not refused for the advertisement just ended; in instant mode the slot is even
  // ready again.
  Advertising::Raise(end, Identifier(), std::string(kDefaultAdPlacement));
}

}  // namespace engine
