// The ad controller over the recording ad network: the readiness waits on game time, the one
// request at a time, the three ends, and a network that refuses a show or never reports its end.
#include "services/vexa_ad_controller.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/application/application.h"
#include "engine/platform/mobile/advertising.h"
#include "engine/platform/mobile/mobile_services.h"
#include "engine/platform/recording/recording_ad_network.h"
#include "engine/time/time.h"
#include "support/core_fixture.h"

namespace {

class AdController : public testing_support::CoreFixture {
 protected:
  // The recording network is installed before advertising is initialised, and the controller is
  // created last, when everything it talks to is up. Tests begin with no advertisement request
  // running.
  void SetUp() override {
    ads = &engine::RecordingAdNetwork::Install();
    engine::MobileServices::Initialize();
    engine::Advertising::Initialize();
    VexaAdController::Instantiate(false);
    controller = VexaAdController::Instance();
    ASSERT_NE(controller, nullptr);
  }
  void TearDown() override {
    // Some tests stop game time. The scale is restored here, even after a failed ASSERT, so that a
    // paused clock is not carried into the next test.
    engine::Time::SetTimeScale(1.f);
    CoreFixture::TearDown();
  }

  // A callback that records each outcome in `outcomes`.
  VexaAdController::DoAfter Record() {
    // The callback keeps a pointer to the fixture, so it may run long after the request, but not
    // after the fixture is gone.
    return [this](bool shown) { outcomes.push_back(shown); };
  }
  // A request of `kind` whose callback records into `outcomes`.
  engine::Task<void> Request(engine::AdKind kind, VexaAdController::DoAfter doAfter = {}) {
    // Tests that pass no callback of their own get the recording one, so an unexpected answer to
    // any such request shows up in `outcomes`.
    if (!doAfter) doAfter = Record();
    return kind == engine::AdKind::Interstitial ? controller->ShowInterstitialAd(std::move(doAfter))
                                                : controller->ShowReward(std::move(doAfter));
  }
  // Counts over the whole test, not per request; a test with two requests has to add up the checks
  // of both.
  int Checks(engine::AdKind kind) const {
    return ads->Count("IsReady " + std::string(engine::ToString(kind)));
  }
  int Shows(engine::AdKind kind) const { return ads->Count("Show " + std::string(engine::ToString(kind))); }
  static double GameTime() { return engine::Time::TimeD(); }

  engine::RecordingAdNetwork* ads = nullptr;
  VexaAdController* controller = nullptr;
  std::vector<bool> outcomes;
};

TEST_F(AdController, AnInterstitialReadyAtOnceIsShownBeforeTheCallReturnsAndReportsTrueWhenClosed) {
  ads->interstitialReady = true;
  engine::Task<void> task = Request(engine::AdKind::Interstitial);
  // No frame has run since the request, so the task finished inside the call. It covers the
  // hand-over to the network only; the callback comes later, with the end notification.
  EXPECT_TRUE(task.IsSucceeded()) << "handed to the network without any wait";
  EXPECT_EQ(Checks(engine::AdKind::Interstitial), 1);
  EXPECT_EQ(Shows(engine::AdKind::Interstitial), 1);
  RunFrames(30);
  EXPECT_TRUE(outcomes.empty()) << "the outcome waits for the end notification";
  EXPECT_TRUE(controller->ShowAdStarted());
  ads->RaiseInterstitialCompleted();
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_FALSE(controller->ShowAdStarted());
}

struct NeverReady {
  engine::AdKind kind;
  // The number of one-second waits. The first check comes before the first wait, so there is one
  // check more than waits.
  int waits;
};

class AdControllerNeverReady : public AdController, public testing::WithParamInterface<NeverReady> {};

TEST_P(AdControllerNeverReady, WaitsOneSecondOfGameTimePerCheckThenGivesUpWithFalse) {
  const auto [kind, waits] = GetParam();
  const double start = GameTime();
  engine::Task<void> task = Request(kind);
  // Two seconds of slack at 60 frames per second: 360 frames for the 4 waits of an interstitial,
  // 1080 for the 16 of a rewarded advertisement.
  ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }, 60 * (waits + 2)));
  const double took = GameTime() - start;
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  EXPECT_TRUE(task.IsSucceeded()) << "the task ends with the give-up";
  // 5 checks for an interstitial and 17 for a rewarded advertisement. The last failed check gives
  // up at once, without another wait.
  EXPECT_EQ(Checks(kind), waits + 1);
  EXPECT_EQ(Shows(kind), 0);
  // Each wait ends in the first frame at or after its second: at most a frame late.
  EXPECT_GE(took, waits * 1.0 - 1e-6);
  // Each wait may overrun by one frame, so 4 waits take between 4 and about 4.07 s and 16 waits
  // between 16 and about 16.27 s. The 1e-6 absorbs floating-point error.
  EXPECT_LE(took, waits * (1.0 + 1.0 / 60) + 1e-6);
  EXPECT_FALSE(controller->ShowAdStarted());
  // Longer than either series of waits, so a second series started by mistake would have answered
  // by then.
  RunSeconds(20);
  EXPECT_EQ(outcomes.size(), 1u) << "called once";
}

INSTANTIATE_TEST_SUITE_P(Kinds, AdControllerNeverReady,
                         testing::Values(NeverReady{engine::AdKind::Interstitial, 4},
                                         NeverReady{engine::AdKind::Rewarded, 16}),
                         [](const auto& info) { return std::string(engine::ToString(info.param.kind)); });

TEST_F(AdController, AnAdvertisementReadyDuringTheWaitsIsShownAtTheNextCheckAndTheCountStartsAfresh) {
  engine::Task<void> first = Request(engine::AdKind::Interstitial);
  RunSeconds(2.5);
  EXPECT_EQ(Checks(engine::AdKind::Interstitial), 3) << "at 0, 1 and 2 s";
  // Readiness is polled, not signalled: becoming ready at 2.5 s has no effect until the check at 3
  // s. The 0.6 s below reach 3.1 s, which leaves room for waits that end a frame late.
  ads->interstitialReady = true;
  RunSeconds(0.6);
  EXPECT_EQ(Checks(engine::AdKind::Interstitial), 4);
  EXPECT_EQ(Shows(engine::AdKind::Interstitial), 1);
  EXPECT_TRUE(first.IsSucceeded());
  ads->RaiseInterstitialCompleted();
  EXPECT_EQ(outcomes, std::vector<bool>{true});

  // The next request gets its own five checks, not the two left over.
  ads->interstitialReady = false;
  engine::Task<void> second = Request(engine::AdKind::Interstitial);
  ASSERT_TRUE(RunUntil([&] { return outcomes.size() == 2; }, 600));
  // The counter still holds the 4 checks of the first request, so a full new series of 5 brings it
  // to 9.
  EXPECT_EQ(Checks(engine::AdKind::Interstitial), 4 + 5);
  EXPECT_FALSE(outcomes[1]);
}

TEST_F(AdController, ARewardedAdvertisementReportsTrueWhenWatchedAndFalseWhenSkipped) {
  ads->rewardedReady = true;
  engine::Task<void> watched = Request(engine::AdKind::Rewarded);
  ads->RaiseRewardedCompleted();
  // Accepted without a frame in between: the end notification alone frees the controller for the
  // next request.
  engine::Task<void> skipped = Request(engine::AdKind::Rewarded);
  ads->RaiseRewardedSkipped();
  EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
  EXPECT_EQ(Shows(engine::AdKind::Rewarded), 2);
  EXPECT_FALSE(controller->ShowAdStarted());
}

// A request while another runs is refused and answered false at once, so every request gets
// exactly one answer; the first request goes on and its own answer alone decides.
TEST_F(AdController, ACallbackIsLetGoOnceItHasItsAnswer) {
  // What a callback captures (its caller's reference) must not stay with the controller after the
  // advertisement ended, whichever way it ended.
  enum class Ending { Watched, Skipped, Refused };
  struct End {
    const char* how;
    Ending ending;
  };
  const End ends[] = {{"watched", Ending::Watched},
                      {"skipped", Ending::Skipped},
                      {"refused by the network", Ending::Refused}};
  ads->rewardedReady = true;
  for (const End& end : ends) {
    SCOPED_TRACE(end.how);
    ads->showAccepted = end.ending != Ending::Refused;
    auto caller = std::make_shared<int>(0);
    int answers = 0;
    controller->ShowReward([caller, &answers](bool) { ++answers; }).Forget();
    if (end.ending == Ending::Watched) ads->RaiseRewardedCompleted();
    if (end.ending == Ending::Skipped) ads->RaiseRewardedSkipped();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(caller.use_count(), 1) << "the controller still holds the callback";
    ads->RaiseRewardedCompleted();  // a late end notification finds nothing to call
    EXPECT_EQ(answers, 1);
  }
}

TEST_F(AdController, ARequestWhileAnotherRunsIsRefusedAndAnsweredFalseAtOnce) {
  std::vector<std::string> calls;
  auto named = [&](std::string name) {
    return [&calls, name](bool ok) { calls.push_back(name + (ok ? " true" : " false")); };
  };

  // While the first one waits for readiness: of the other kind, and of the same kind.
  engine::Task<void> first = Request(engine::AdKind::Rewarded, named("first"));
  engine::Task<void> whileWaiting = Request(engine::AdKind::Interstitial, named("second"));
  engine::Task<void> sameKind = Request(engine::AdKind::Rewarded, named("third"));
  EXPECT_TRUE(whileWaiting.IsSucceeded() && sameKind.IsSucceeded()) << "refused requests end at once";
  EXPECT_EQ(calls, (std::vector<std::string>{"second false", "third false"}));
  EXPECT_FALSE(first.IsDone());
  EXPECT_TRUE(controller->ShowAdStarted()) << "the first request still runs";
  RunSeconds(1.5);
  EXPECT_EQ(Checks(engine::AdKind::Interstitial), 0);

  // While it is on screen.
  ads->rewardedReady = true;
  ads->interstitialReady = true;
  RunSeconds(1);
  ASSERT_EQ(Shows(engine::AdKind::Rewarded), 1);
  engine::Task<void> whileShowing = Request(engine::AdKind::Interstitial, named("fourth"));
  EXPECT_EQ(calls.back(), "fourth false");
  ads->RaiseRewardedCompleted();
  EXPECT_EQ(calls, (std::vector<std::string>{"second false", "third false", "fourth false", "first true"}));
  EXPECT_EQ(Shows(engine::AdKind::Interstitial), 0);
  RunSeconds(20);
  EXPECT_EQ(calls.size(), 4u) << "one answer per request";
  EXPECT_FALSE(controller->ShowAdStarted());
}

TEST_F(AdController, ARequestMadeFromInsideTheCallbackIsRefused) {
  ads->interstitialReady = true;
  std::optional<engine::Task<void>> inner;
  engine::Task<void> outer = controller->ShowInterstitialAd(
      [&](bool) { inner = controller->ShowInterstitialAd([&](bool ok) { outcomes.push_back(ok); }); });
  ads->RaiseInterstitialCompleted();
  ASSERT_TRUE(inner.has_value());
  EXPECT_TRUE(inner->IsSucceeded());
  EXPECT_EQ(outcomes, std::vector<bool>{false}) << "refused, and told so";
  EXPECT_EQ(Shows(engine::AdKind::Interstitial), 1);
  ads->RaiseInterstitialCompleted();
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  EXPECT_FALSE(controller->ShowAdStarted());
}

TEST_F(AdController, TheWaitsStandStillWhileTheTimeScaleIsZero) {
  engine::Task<void> task = Request(engine::AdKind::Interstitial);
  engine::Time::SetTimeScale(0.f);
  // Far beyond the 4 s after which an interstitial gives up. The one check counted below was made
  // by the request itself, before time stopped.
  RunSeconds(30);
  EXPECT_EQ(Checks(engine::AdKind::Interstitial), 1);
  EXPECT_TRUE(outcomes.empty());
  // True although nothing is on screen: the flag covers the whole request, from the first
  // readiness check to its answer.
  EXPECT_TRUE(controller->ShowAdStarted());
  engine::Time::SetTimeScale(1.f);
  // The full 4 waits are still ahead, and 300 frames give them 5 s.
  ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }, 300));
  EXPECT_EQ(Checks(engine::AdKind::Interstitial), 5);
}

TEST_F(AdController, AShownAdvertisementWithoutAnEndWithinTwoMinutesOfRealTimeCountsAsNotShown) {
  ads->rewardedReady = true;
  engine::Task<void> task = Request(engine::AdKind::Rewarded);
  engine::Time::SetTimeScale(0.f);  // the time-out runs on real time, also while the game is paused
  // Together with the 1.1 s below this makes 120.1 s, so the two checks enclose the 120 s limit.
  RunSeconds(119);
  EXPECT_TRUE(outcomes.empty());
  EXPECT_TRUE(controller->ShowAdStarted());
  RunSeconds(1.1);
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  EXPECT_FALSE(controller->ShowAdStarted());
  EXPECT_TRUE(
      Log().Contains("VexaAdController: the ad network reported no end of the advertisement within 120 s; it "
                     "counts as not shown"));

  // The network's late end is ignored; the controller takes new requests.
  ads->RaiseRewardedCompleted();
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  EXPECT_FALSE(controller->ShowAdStarted());
  engine::Time::SetTimeScale(1.f);
  ads->interstitialReady = true;
  engine::Task<void> next = Request(engine::AdKind::Interstitial);
  EXPECT_EQ(Shows(engine::AdKind::Interstitial), 1);
  ads->RaiseInterstitialCompleted();
  EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
  // Longer than the time-out, counted from the second show. A timer left running after the answer
  // would add a third outcome here.
  RunSeconds(125);
  EXPECT_EQ(outcomes, (std::vector<bool>{false, true})) << "an answered show does not time out later";
}

TEST_F(AdController, TimeWithTheAdvertisementOnScreenDoesNotCountTowardsTheTimeOut) {
  ads->rewardedReady = true;
  engine::Task<void> task = Request(engine::AdKind::Rewarded);
  ads->onScreen = true;
  RunFrame();  // the platform sees it in the next frame's input phase
  const double gameTime = engine::Time::time();
  RunSeconds(300);  // a player who leaves the advertisement open
  EXPECT_TRUE(outcomes.empty());
  EXPECT_TRUE(engine::Application::IsPaused());
  EXPECT_EQ(engine::Time::time(), gameTime) << "the game under the advertisement stands still";
  ads->onScreen = false;
  ads->RaiseRewardedCompleted();
  RunFrame();
  EXPECT_EQ(outcomes, std::vector<bool>{true}) << "the continue it pays for is not lost";
  EXPECT_FALSE(engine::Application::IsPaused());

  // A network that took its advertisement away without a word: the off-screen time counts.
  engine::Task<void> next = Request(engine::AdKind::Rewarded);
  ads->onScreen = true;
  RunSeconds(200);
  ads->onScreen = false;
  RunSeconds(119);
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  RunSeconds(1.5);
  EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
}

TEST_F(AdController, AShowTheNetworkRefusesEndsAtOnceWithFalse) {
  ads->interstitialReady = true;
  ads->showAccepted = false;
  engine::Task<void> task = Request(engine::AdKind::Interstitial);
  EXPECT_TRUE(task.IsSucceeded());
  // The callback runs inside the request call, before the caller has the task in hand.
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  EXPECT_FALSE(controller->ShowAdStarted());
  RunSeconds(125);
  EXPECT_EQ(outcomes, std::vector<bool>{false}) << "no time-out for a show that never started";
}

TEST_F(AdController, AnEndNotificationWhileNoShownAdvertisementAwaitsItsEndIsIgnored) {
  ads->interstitialReady = true;
  engine::Task<void> shown = Request(engine::AdKind::Interstitial);
  ads->RaiseInterstitialCompleted();
  ASSERT_EQ(outcomes, std::vector<bool>{true});

  // A new request still waiting for readiness must not be ended by a stray notification, nor may
  // the earlier request's callback run a second time.
  ads->interstitialReady = false;
  engine::Task<void> waiting = Request(engine::AdKind::Interstitial);
  // Both kinds of notification are raised, since neither may end a request that has not reached
  // its show.
  ads->RaiseInterstitialCompleted();
  ads->RaiseRewardedSkipped();
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_TRUE(controller->ShowAdStarted());
  // The waiting request goes on undisturbed to its own give-up, which adds the second outcome.
  ASSERT_TRUE(RunUntil([&] { return outcomes.size() == 2; }, 600));
  EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
}

TEST_F(AdController, ACallbackThatThrowsStillLeavesTheControllerIdle) {
  ads->interstitialReady = true;
  engine::Task<void> shown =
      controller->ShowInterstitialAd([](bool) { throw std::runtime_error("the game's callback failed"); });
  ads->RaiseInterstitialCompleted();  // the notification reports the failure on the error channel
  EXPECT_TRUE(Log().Contains("a notification handler failed: the game's callback failed"));
  // The exception leaves the callback, yet the busy state is cleared; otherwise every later
  // request would be refused.
  EXPECT_FALSE(controller->ShowAdStarted());
  engine::Task<void> next = Request(engine::AdKind::Interstitial);
  ads->RaiseInterstitialCompleted();
  EXPECT_EQ(outcomes, std::vector<bool>{true});
}

TEST_F(AdController, SubscribesToTheEndNotificationsOnlyWhileEnabled) {
  ads->interstitialReady = true;
  engine::Task<void> task = Request(engine::AdKind::Interstitial);
  // The request stays open while the controller is disabled: the end raised now does not reach it,
  // and only one raised after re-enabling delivers the answer.
  controller->SetEnabled(false);
  ads->RaiseInterstitialCompleted();
  EXPECT_TRUE(outcomes.empty());
  controller->SetEnabled(true);
  ads->RaiseInterstitialCompleted();
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  // Each enable has to be matched by an unsubscribe on disable. A second subscription would run
  // the handler twice for one notification.
  EXPECT_EQ(engine::Advertising::InterstitialCompleted().Count(), 1u) << "subscribed once after re-enabling";
}

}  // namespace
