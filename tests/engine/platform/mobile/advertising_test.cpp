// The advertising operations: refusal before the runtime starts, the desktop ad network's timing
// in each mode on the simulated clock, its overlay, its trace, and the recording fake.
#include "engine/platform/mobile/advertising.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/trace.h"
#include "engine/platform/desktop/desktop_ad_network.h"
#include "engine/platform/mobile/mobile_runtime.h"
#include "engine/platform/mobile/mobile_services.h"
#include "engine/platform/mobile/platform_services.h"
#include "engine/platform/recording/recording_ad_network.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_test_support.h"
#include "support/test_folder.h"

namespace {

using engine::AdKind;
using engine::AdMode;
using engine::Advertising;
using testing::ElementsAre;

// Records every end notification as "<kind> <network> <placement>".
class AdvertisingTest : public ui_test::UiFixture {
 protected:
  // Runs before each test, and by hand again after Reboot(), where the three subscriptions have to
  // be made anew. Each handler appends to ends, so the list keeps the order in which the
  // notifications arrive.
  void SetUp() override {
    Advertising::InterstitialCompleted().Subscribe(
        [this](std::string n, std::string p) { ends.push_back("interstitial-completed " + n + " " + p); });
    Advertising::RewardedCompleted().Subscribe(
        [this](std::string n, std::string p) { ends.push_back("rewarded-completed " + n + " " + p); });
    Advertising::RewardedSkipped().Subscribe(
        [this](std::string n, std::string p) { ends.push_back("rewarded-skipped " + n + " " + p); });
  }

  // A desktop network in `mode`, started as the game starts it.
  engine::DesktopAdNetwork& Start(AdMode mode, bool closesItself = false) {
    // The unique_ptr passes ownership to the services, so the caller gets only a reference. The
    // cast relies on Install returning the very object it was given.
    auto& network = static_cast<engine::DesktopAdNetwork&>(engine::PlatformServices::Get().Install(
        std::make_unique<engine::DesktopAdNetwork>(mode, closesItself)));
    // The runtime has to come first, since the advertising calls after it are refused while it is
    // down.
    engine::MobileServices::Initialize();
    Advertising::Initialize();
    Advertising::GrantDataPrivacyConsent();
    return network;
  }

  // The close button, shown or not.
  static engine::SceneObject* Close() {
    engine::SceneObject* found = nullptr;
    // The walk has to reach inactive objects too: while an interstitial counts down, its close
    // button exists but is inactive, and the tests check it in that state.
    engine::Engine::Current().ForEachObject(
        [&](engine::SceneObject& o) {
          if (o.Name() == "AdCloseButton") found = &o;
          return found == nullptr;
        },
        true);
    return found;
  }
  static bool OverlayShown() { return engine::FindObjectByName("AdOverlay") != nullptr; }

  // A real press and release at the centre of `object`, as a finger (or a script's click) does.
  void Tap(engine::SceneObject* object) {
    // In a helper this assertion leaves only Tap, not the calling test; the test goes on with the
    // failure recorded.
    ASSERT_NE(object, nullptr);
    glm::vec2 at = object->GetComponent<engine::RectTransform>()->ScreenRect().Center();
    // The press goes to a point on the screen and not to the object, so whatever lies on top there
    // receives it. The countdown test uses this to prove that the overlay shields the game's
    // button.
    Press(at);
    Release(at);
  }

  std::vector<std::string> ends;
};

TEST_F(AdvertisingTest, EveryOperationRefusesWithOneErrorLineUntilTheRuntimeStarts) {
  auto& network = engine::RecordingAdNetwork::Install();
  // Each name is the exact wording expected in the error line, so it has to match the text the
  // operation logs.
  const std::vector<std::pair<const char*, std::function<void()>>> operations = {
      {"initialise", [] { Advertising::Initialize(); }},
      {"grant data-privacy consent", [] { Advertising::GrantDataPrivacyConsent(); }},
      {"is an interstitial ready", [] { EXPECT_FALSE(Advertising::IsInterstitialReady()); }},
      {"show interstitial", [] { Advertising::ShowInterstitial(); }},
      {"is a rewarded advertisement ready", [] { EXPECT_FALSE(Advertising::IsRewardedReady()); }},
      {"show rewarded advertisement", [] { Advertising::ShowRewarded(); }},
  };
  // With both kinds ready, a false answer below can only come from the refusal and not from the
  // network.
  network.interstitialReady = network.rewardedReady = true;
  for (const auto& [name, call] : operations) {
    Log().Clear();
    call();
    auto errors = Log().Texts(engine::LogChannel::Error);
    ASSERT_EQ(errors.size(), 1u) << name;
    EXPECT_EQ(errors[0], std::string("advertising: ") + name +
                             ": refused, the mobile-services runtime is not initialised");
  }
  EXPECT_TRUE(network.calls.empty());

  engine::MobileServices::Initialize();
  Log().Clear();
  for (const auto& [name, call] : operations) {
    // The two questions are left out: their lambdas expect false, but the network is set to ready
    // and the runtime is now up.
    if (std::string(name).starts_with("is ")) continue;
    call();
  }
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 0);
  EXPECT_THAT(network.calls,
              ElementsAre("Initialize", "GrantDataPrivacyConsent", "Show interstitial", "Show rewarded"));
}

TEST_F(AdvertisingTest, TheRuntimeStartsOnceAndAFailedStartLeavesItDown) {
  auto& runtime = engine::RecordingMobileRuntime::Install();
  runtime.failWith = "no services on this device";
  // A failed start throws to the caller, leaves IsInitialized() false and does not block a later
  // attempt.
  EXPECT_THROW(engine::MobileServices::Initialize(), std::runtime_error);
  EXPECT_FALSE(engine::MobileServices::IsInitialized());
  runtime.failWith.reset();
  engine::MobileServices::Initialize();
  // This call finds the runtime up and does not start it again, which the count of 2 below proves.
  engine::MobileServices::Initialize();
  EXPECT_TRUE(engine::MobileServices::IsInitialized());
  EXPECT_EQ(runtime.starts, 2);  // the failed one and the one that worked
}

TEST_F(AdvertisingTest, NormalModeIsReadyAfterTheLoadDelayAndLoadsAgainAfterAShow) {
  Start(AdMode::Normal, true);
  // The load takes 2 seconds. The checks at about 1.95 and 2.05 leave a margin on either side, so
  // that rounding to whole frames does not upset them.
  RunSeconds(1.95);
  EXPECT_FALSE(Advertising::IsInterstitialReady());
  EXPECT_FALSE(Advertising::IsRewardedReady());
  RunSeconds(0.1);
  EXPECT_TRUE(Advertising::IsInterstitialReady());
  EXPECT_TRUE(Advertising::IsRewardedReady());

  Advertising::ShowInterstitial();
  EXPECT_FALSE(Advertising::IsInterstitialReady());
  EXPECT_TRUE(Advertising::IsRewardedReady());  // each kind loads on its own
  RunSeconds(3.05);                             // headless: it closes itself when its countdown ends
  ASSERT_THAT(ends, ElementsAre("interstitial-completed desktop DefaultPlacement"));
  // The new load starts at the end of the advertisement and not at its show: by now about 4.95
  // seconds have passed since the show, yet the interstitial is still not ready.
  RunSeconds(1.9);
  EXPECT_FALSE(Advertising::IsInterstitialReady());
  RunSeconds(0.15);
  EXPECT_TRUE(Advertising::IsInterstitialReady());
}

TEST_F(AdvertisingTest, AnInterstitialCanBeClosedOnlyAfterItsCountdown) {
  Start(AdMode::Normal);  // a window: nobody closes it but the player
  RunSeconds(2.05);
  Advertising::ShowInterstitial();
  RunFrame();
  ASSERT_TRUE(OverlayShown());
  ASSERT_NE(Close(), nullptr);
  EXPECT_FALSE(Close()->ActiveSelf());
  EXPECT_EQ(engine::FindObjectByName("AdOverlayCountdown")->GetComponent<engine::Text>()->text,
            "You can close it in 3");
  // The overlay is on top of the game's screens and takes their touches.
  bool gamePressed = false;
  engine::UiNode game = engine::UiNode::Canvas("GameCanvas", 100);
  game.Button("GameButton", "Play", [&] { gamePressed = true; }).Stretch();
  Tap(engine::FindObjectByName("AdOverlayCountdown"));
  EXPECT_FALSE(gamePressed);

  RunSeconds(2.8);
  EXPECT_FALSE(Close()->ActiveSelf());
  // Together with the first frame and the 2.8 seconds before, this passes the countdown of 3
  // seconds.
  RunSeconds(0.2);
  ASSERT_TRUE(Close()->ActiveSelf());
  RunSeconds(10);  // it waits for the player
  EXPECT_TRUE(ends.empty());
  Tap(Close());
  EXPECT_THAT(ends, ElementsAre("interstitial-completed desktop DefaultPlacement"));
  // The end is raised at the tap itself, while the overlay is checked only after a further frame.
  RunFrame();
  EXPECT_FALSE(OverlayShown());
}

TEST_F(AdvertisingTest, ARewardedAdvertisementCompletesAtItsEndAndIsSkippedWhenClosedEarly) {
  Start(AdMode::Normal);
  RunSeconds(2.05);
  Advertising::ShowRewarded();
  // Nobody taps here: a rewarded advertisement ends by itself after 5 seconds, even in a window,
  // so nothing may arrive by 4.9.
  RunSeconds(4.9);
  EXPECT_TRUE(ends.empty());
  RunSeconds(0.15);
  EXPECT_THAT(ends, ElementsAre("rewarded-completed desktop DefaultPlacement"));

  ends.clear();
  RunSeconds(2.05);
  Advertising::ShowRewarded();
  RunSeconds(2);
  ASSERT_TRUE(Close()->ActiveSelf());  // closable from the start, at the price of the reward
  Tap(Close());
  EXPECT_THAT(ends, ElementsAre("rewarded-skipped desktop DefaultPlacement"));
  // Ten seconds outlast the full 5 of the advertisement, so a completion still pending after the
  // tap would show up here.
  RunSeconds(10);
  EXPECT_EQ(ends.size(), 1u);  // exactly one end per show
}

TEST_F(AdvertisingTest, ModesDecideReadinessAndEnds) {
  struct Case {
    AdMode mode;
    AdKind kind;
    double readyAfter;  // seconds after initialisation; < 0: never
    double endsAfter;   // seconds after the show
    const char* end;
  };
  // Take Skip with a rewarded advertisement: it is not ready at 1.95 seconds but is at 2.05, and
  // after the show there is no end at 0.95 and one by 1.05.
  const Case cases[] = {
      {AdMode::Normal, AdKind::Interstitial, 2, 3, "interstitial-completed"},
      {AdMode::Normal, AdKind::Rewarded, 2, 5, "rewarded-completed"},
      {AdMode::Instant, AdKind::Interstitial, 0, 1.0 / 60, "interstitial-completed"},
      {AdMode::Instant, AdKind::Rewarded, 0, 1.0 / 60, "rewarded-completed"},
      {AdMode::Skip, AdKind::Rewarded, 2, 1, "rewarded-skipped"},
      {AdMode::Skip, AdKind::Interstitial, 2, 3, "interstitial-completed"},
      {AdMode::Never, AdKind::Interstitial, -1, 0, ""},
      {AdMode::Never, AdKind::Rewarded, -1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::ToString(c.mode)) + " " + std::string(engine::ToString(c.kind)));
    // Each case starts on a fresh engine, because readiness is timed from initialisation. The ends
    // are emptied and SetUp() subscribes again.
    Reboot();
    ends.clear();
    SetUp();
    Start(c.mode, true);
    auto ready = [&] {
      return c.kind == AdKind::Rewarded ? Advertising::IsRewardedReady() : Advertising::IsInterstitialReady();
    };
    if (c.readyAfter < 0) {
      RunSeconds(60);
      EXPECT_FALSE(ready());
      Log().Clear();
      EXPECT_FALSE(c.kind == AdKind::Rewarded ? Advertising::ShowRewarded()
                                              : Advertising::ShowInterstitial());
      EXPECT_EQ(Log().Count(engine::LogChannel::Error), 1);
      EXPECT_FALSE(OverlayShown());
      continue;
    }
    if (c.readyAfter == 0) {
      EXPECT_TRUE(ready());  // no frame needed
    } else {
      RunSeconds(c.readyAfter - 0.05);
      EXPECT_FALSE(ready());
      RunSeconds(0.1);
      EXPECT_TRUE(ready());
    }
    c.kind == AdKind::Rewarded ? Advertising::ShowRewarded() : Advertising::ShowInterstitial();
    EXPECT_TRUE(ends.empty());  // never from inside the show
    // One frame is about 0.017 seconds, so for Instant the subtraction would give a negative run
    // time; those cases skip the early check.
    if (c.endsAfter > 0.05) {
      RunSeconds(c.endsAfter - 0.05);
      EXPECT_TRUE(ends.empty());
    }
    RunSeconds(0.1);
    EXPECT_THAT(ends, ElementsAre(std::string(c.end) + " desktop DefaultPlacement"));
  }
}

TEST_F(AdvertisingTest, TheNetworkRefusesAShowWhileAnotherIsOnScreen) {
  Start(AdMode::Instant);
  // Instant needs no frame to be ready, and its end comes with the next frame, so the second
  // request falls in between, while the first is still on screen.
  EXPECT_TRUE(Advertising::ShowRewarded());
  Log().Clear();
  EXPECT_FALSE(Advertising::ShowInterstitial());
  EXPECT_THAT(Log().Texts(engine::LogChannel::Error),
              ElementsAre("ad network: show interstitial: refused, another advertisement is on screen"));
  RunFrame();
  EXPECT_THAT(ends, ElementsAre("rewarded-completed desktop DefaultPlacement"));
}

TEST_F(AdvertisingTest, TheTraceShowsConsentLoadReadyShowAndEnd) {
  const testing_support::TestFolder folder("vorrin-ad-trace");
  const auto path = folder / "trace.jsonl";
  // Opened before Start, or the initialise, load and consent events would be missed.
  ASSERT_TRUE(engine::Trace::Open(path.string()));
  Start(AdMode::Skip, true);
  RunSeconds(2.05);
  Advertising::ShowRewarded();
  RunSeconds(1.1);
  // Closed before the file is read back, so that all its lines are written.
  engine::Trace::Close();
  std::vector<std::string> events;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line);
    // Lines of another kind are passed over, and a field that an event lacks adds nothing to its
    // text. An end becomes "end rewarded rewarded-skipped".
    if (j["kind"] != "ad") continue;
    std::string e = j["event"];
    if (j.contains("ad")) e += " " + j["ad"].get<std::string>();
    if (j.contains("outcome")) e += " " + j["outcome"].get<std::string>();
    if (j.contains("granted")) e += j["granted"].get<bool>() ? " granted" : " refused";
    events.push_back(e);
  }
  // Only the rewarded kind loads again after its end; the interstitial was not shown and stays
  // loaded.
  EXPECT_THAT(events, ElementsAre("initialise", "load interstitial", "load rewarded", "consent granted",
                                  "ready interstitial", "ready rewarded", "show rewarded",
                                  "end rewarded rewarded-skipped", "load rewarded"));
}

TEST_F(AdvertisingTest, TheRecordingNetworkAnswersAsSetAndRaisesEndsByHand) {
  auto& network = engine::RecordingAdNetwork::Install();
  engine::MobileServices::Initialize();
  EXPECT_FALSE(Advertising::IsInterstitialReady());
  network.interstitialReady = true;
  EXPECT_TRUE(Advertising::IsInterstitialReady());
  Advertising::ShowInterstitial();
  network.RaiseInterstitialCompleted();
  network.RaiseRewardedSkipped();
  // Only the two direct questions count, so ShowInterstitial passes the request on without asking
  // for readiness first.
  EXPECT_EQ(network.Count("IsReady interstitial"), 2);
  EXPECT_EQ(network.Count("Show interstitial"), 1);
  EXPECT_THAT(ends, ElementsAre("interstitial-completed recording DefaultPlacement",
                                "rewarded-skipped recording DefaultPlacement"));
}

}  // namespace
