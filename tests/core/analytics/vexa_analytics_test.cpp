/*
 * Raises the analytics facade's static calls and records what its events deliver to subscribers.
 * The calls and events work without a facade object; one is needed to turn the engine's pause and
 * resume into events, and Initialize places it under the singleton root after the root has been
 * set up. Other tests cover the defaults filled in by short calls, the order in which providers
 * are initialized, and subscriptions made from several threads at once.
 */
#include "core/analytics/vexa_analytics.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "support/core_fixture.h"

namespace {

class AnalyticsFacadeTest : public testing_support::CoreFixture {};

// A level left out is delivered as "game", so subscribers receive a plain string and need no case
// for a missing one.
TEST_F(AnalyticsFacadeTest, MissingLevelBecomesGameAndShortFormsFillIn) {
  std::vector<std::string> started;
  VexaAnalytics::OnGameStartedEvent.Subscribe([&](const std::string& level) { started.push_back(level); });
  VexaAnalytics::OnGameStarted(std::nullopt);
  VexaAnalytics::OnGameStarted(std::string("3"));
  EXPECT_EQ(started, (std::vector<std::string>{"game", "3"}));

  // Holds copies, because the handler gets the level and properties by reference and the checks
  // run after the calls have returned.
  struct Finished {
    bool complete;
    float score;
    std::string level;
    nlohmann::json properties;
  };
  std::vector<Finished> finished;
  VexaAnalytics::OnGameFinishedEvent.Subscribe(
      [&](bool complete, float score, const std::string& level, const nlohmann::json& properties) {
        finished.push_back({complete, score, level, properties});
      });
  // A score alone means a completed game: complete is true, the level is "game" and the properties
  // are a null JSON value, not an empty object.
  VexaAnalytics::OnGameFinished(12.9f);
  VexaAnalytics::OnGameFinished(std::string("4"), false, 2.f);
  VexaAnalytics::OnGameFinished(false, 1.f, std::nullopt, nlohmann::json{{"k", 1}});
  ASSERT_EQ(finished.size(), 3u);
  EXPECT_TRUE(finished[0].complete);
  EXPECT_FLOAT_EQ(finished[0].score, 12.9f);
  EXPECT_EQ(finished[0].level, "game");
  EXPECT_TRUE(finished[0].properties.is_null());
  EXPECT_FALSE(finished[1].complete);
  EXPECT_EQ(finished[1].level, "4");
  EXPECT_EQ(finished[2].properties["k"], 1);
  EXPECT_EQ(finished[2].level, "game");
}

TEST_F(AnalyticsFacadeTest, EachProgressHandlerGetsItsOwnCopy) {
  std::vector<std::optional<std::string>> seen;
  // The handler takes the event by value and changes it after recording it. The second handler and
  // the caller's record must still hold "Level01".
  VexaAnalytics::OnTrackProgressEvent.Subscribe([&](VexaAnalytics::ProgressEvent e) {
    seen.push_back(e.progress01);
    e.progress01 = "changed";
  });
  VexaAnalytics::OnTrackProgressEvent.Subscribe(
      [&](VexaAnalytics::ProgressEvent e) { seen.push_back(e.progress01); });
  VexaAnalytics::ProgressEvent record{VexaAnalytics::ProgressEvent::Status::Complete, "Level01", std::nullopt,
                                      std::nullopt, 7};
  VexaAnalytics::OnProgress(record);
  EXPECT_EQ(seen, (std::vector<std::optional<std::string>>{"Level01", "Level01"}));
  EXPECT_EQ(record.progress01, "Level01");
}

TEST_F(AnalyticsFacadeTest, NoSubscribersNoEffectAndUnsubscribeStopsDelivery) {
  // Raising an event without subscribers must simply do nothing.
  VexaAnalytics::TrackCustomEvent("nobody listens");
  VexaAnalytics::TrackCustomEvent("nobody listens", 1.f);
  VexaAnalytics::OnApplicationPaused();
  int calls = 0;
  auto id = VexaAnalytics::OnTrackCustomValueEvent.Subscribe([&](const std::string&, float) { ++calls; });
  VexaAnalytics::TrackCustomEvent("e", 2.f);
  // The id returned by Subscribe is what removes the handler. Of the two raises around this line
  // only the first is counted.
  VexaAnalytics::OnTrackCustomValueEvent.Unsubscribe(id);
  VexaAnalytics::TrackCustomEvent("e", 2.f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(engine::FindFirstObjectOfType<VexaAnalytics>(), nullptr) << "raising creates no facade object";
}

TEST_F(AnalyticsFacadeTest, InitializeCallsProvidersInOrderAndPlacesTheFacadeUnderTheRoot) {
  // Writes its name and the consent it was given into a shared list, so one comparison checks
  // order and argument together. The list is not owned and must exist whenever Initialize runs.
  struct Recorder : IAnalyticsProvider {
    std::vector<std::string>* calls;
    std::string name;
    Recorder(std::vector<std::string>* c, std::string n) : calls(c), name(std::move(n)) {}
    void Initialize(bool consent) override { calls->push_back(name + (consent ? ":yes" : ":no")); }
  };
  // The root comes first, so that there is an object to place the facade under.
  VexaRootForSingletons::Initialize();
  std::vector<std::string> calls;
  VexaAnalytics::Initialize(
      true, {std::make_shared<Recorder>(&calls, "a"), std::make_shared<Recorder>(&calls, "b")});
  EXPECT_EQ(calls, (std::vector<std::string>{"a:yes", "b:yes"}));
  EXPECT_EQ(VexaAnalytics::Providers().size(), 2u);
  ASSERT_TRUE(VexaAnalytics::HasInstance());
  EXPECT_EQ(VexaAnalytics::Instance()->GetTransform().Parent(), VexaRootForSingletons::Instance.Get());
}

// Placing the facade does not depend on having a provider to initialize.
TEST_F(AnalyticsFacadeTest, EmptyProviderListStillPlacesTheFacade) {
  VexaRootForSingletons::Initialize();
  VexaAnalytics::Initialize(true, {});
  ASSERT_TRUE(VexaAnalytics::HasInstance());
  EXPECT_EQ(VexaAnalytics::Instance()->GetTransform().Parent(), VexaRootForSingletons::Instance.Get());
}

TEST_F(AnalyticsFacadeTest, EnginePauseAndResumeReachTheEvents) {
  std::vector<std::string> seen;
  VexaAnalytics::OnApplicationPauseEvent.Subscribe([&] { seen.push_back("pause"); });
  VexaAnalytics::OnApplicationResumeEvent.Subscribe([&] { seen.push_back("resume"); });
  // Called for its effect alone: subscribing creates no facade, and one must exist to pass the
  // engine's pause on.
  VexaAnalytics::Instance();
  Engine().SetPaused(true);
  Engine().SetPaused(false);
  EXPECT_EQ(seen, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(AnalyticsFacadeTest, SubscribersFromManyThreadsAreAllKept) {
  constexpr int kThreads = 4, kEach = 200;
  std::atomic<int> calls{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        auto id = VexaAnalytics::OnTrackCustomEvent.Subscribe([&](const std::string&) { ++calls; });
        // Odd turns remove their handler again, so each thread leaves 100 of its 200.
        if (i % 2 == 1) VexaAnalytics::OnTrackCustomEvent.Unsubscribe(id);
      }
    });
  // All threads must have finished before the event is raised; the single raise then reaches 4 *
  // 200 / 2 = 400 handlers.
  for (auto& t : threads) t.join();
  VexaAnalytics::TrackCustomEvent("x");
  EXPECT_EQ(calls.load(), kThreads * kEach / 2);
}

}  // namespace
