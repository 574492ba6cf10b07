// The analytics provider and the wrapper over the recording analytics back end: the queue before
// the service is up, the disabled state, the provider's handlers through the facade, and the
// settings that keep the service off.
#include "services/analytics_service_provider.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/analytics/vexa_analytics.h"
#include "core/loading/vexa_loader.h"
#include "core/settings/vexa_game_settings.h"
#include "engine/platform/mobile/analytics_service.h"
#include "engine/platform/recording/recording_analytics_backend.h"
#include "engine/scene/template.h"
#include "services/vexa_analytics_service_wrapper.h"
#include "support/core_fixture.h"

namespace {

using engine::ProgressionStatus;
using Wrapper = VexaAnalyticsServiceWrapper;

// A record as one short line: "progression Start game", "progression Complete 3 score=12",
// "design name value=1.5".
std::string Describe(const engine::AnalyticsRecord& r) {
  std::string s;
  if (r.kind == engine::AnalyticsRecord::Kind::Progression) {
    s = "progression " + std::string(engine::ToString(r.status)) + " " + r.progress;
    // Tests whether a score is present, not whether it is zero: a score of 0 is printed as
    // "score=0".
    if (r.score) s += " score=" + std::to_string(*r.score);
  } else {
    s = "design " + r.name;
    if (r.value) {
      // std::to_string prints six decimals, so 2.5 arrives as "2.500000" and is cut after its last
      // non-zero character to "2.5". The point itself is not removed: 1 would read "1.".
      std::string v = std::to_string(*r.value);
      v.erase(v.find_last_not_of('0') + 1);
      s += " value=" + v;
    }
  }
  return s;
}

// Events go in through the static wrapper, the facade or a provider, and the tests read what came
// out from the recording back end's list, turned into short lines by Sent so that content and
// order are compared together.
class Analytics : public testing_support::CoreFixture {
 protected:
  void SetUp() override { backend = &engine::RecordingAnalyticsBackend::Install(); }
  std::vector<std::string> Sent() const {
    std::vector<std::string> out;
    for (const auto& r : backend->records) out.push_back(Describe(r));
    return out;
  }
  // The settings singleton with an asset of the given switches, as if loaded.
  VexaGameSettingsSo& Settings(bool enabled) {
    // The singleton has to be instantiated before Instance() is used below. It shares ownership of
    // the asset, so the returned reference stays valid while the singleton holds it, and a test
    // can go on changing the settings through it.
    VexaGameSettings::Instantiate(false);
    auto so = std::make_shared<VexaGameSettingsSo>();
    so->analyticsServiceEnabled = enabled;
    VexaGameSettings::Instance()->vexaGameSettingsSo = so;
    return *so;
  }
  // Counts objects, not components: one object adds at most 1 however many services it carries.
  static int ServiceObjects() {
    int count = 0;
    engine::Engine::Current().ForEachObject(
        [&](engine::SceneObject& o) {
          count += o.GetComponent<engine::AnalyticsService>() != nullptr;
          return true;
        },
        true);
    return count;
  }

  // Points at the back end that Install returned by reference; the fixture does not delete it.
  engine::RecordingAnalyticsBackend* backend = nullptr;
};

TEST_F(Analytics, EventsBeforeInitialisationAreSentInArrivalOrderBeforeAnyLaterEvent) {
  Wrapper::TrackProgressEvent(ProgressionStatus::Start, "1");
  Wrapper::TrackDesignEvent("tapped", 2.5f);
  Wrapper::TrackProgressEvent(ProgressionStatus::Complete, "1", 37);
  Wrapper::TrackDesignEvent("opened");
  EXPECT_TRUE(backend->records.empty());
  EXPECT_EQ(Wrapper::QueuedCount(), 4u);

  // Initialising sends the four waiting events before it returns, which is why the Fail event
  // below must come fifth. Its score of 0 also checks that a zero is passed on and not taken for a
  // missing score.
  EXPECT_TRUE(Wrapper::Initialize(true));
  Wrapper::TrackProgressEvent(ProgressionStatus::Fail, "2", 0);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"progression Start 1", "design tapped value=2.5",
                                              "progression Complete 1 score=37", "design opened",
                                              "progression Fail 2 score=0"}));
  EXPECT_EQ(Wrapper::QueuedCount(), 0u);
  EXPECT_EQ(backend->initializations, 1);

  // A new service object of its own, kept across scene changes.
  auto* object = engine::FindObjectByName("AnalyticsService");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetScene(), Engine().PersistentScene());
  EXPECT_TRUE(object->GetComponent<engine::AnalyticsService>()->IsInitialized());
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 0);
}

TEST_F(Analytics, AServiceAlreadyInTheScenesIsRenamedAndUsed) {
  auto* placed = engine::SceneObject::Create("Placed by the designer");
  placed->AddComponent<engine::AnalyticsService>();
  ASSERT_TRUE(Wrapper::Initialize(true));
  // The object started under another name, so it must have been recognised by its component. The
  // count of 1 below shows that no second service object was made beside it.
  EXPECT_EQ(placed->Name(), "AnalyticsService");
  EXPECT_EQ(ServiceObjects(), 1);
  Wrapper::TrackDesignEvent("x");
  EXPECT_EQ(Sent(), std::vector<std::string>{"design x"});
}

TEST_F(Analytics, WithoutConsentNothingIsEverSentNotEvenWhatWasQueued) {
  Wrapper::TrackProgressEvent(ProgressionStatus::Start, "1");
  Wrapper::TrackDesignEvent("queued");
  // Refused consent is a final answer and not a delay: the two waiting events are dropped, and the
  // calls that follow are neither queued nor sent.
  EXPECT_FALSE(Wrapper::Initialize(false));
  EXPECT_TRUE(Wrapper::IsDisabled());
  EXPECT_EQ(Wrapper::QueuedCount(), 0u);
  Wrapper::TrackProgressEvent(ProgressionStatus::Complete, "1", 3);
  Wrapper::TrackDesignEvent("later", 1.f);
  EXPECT_EQ(Wrapper::QueuedCount(), 0u);
  EXPECT_TRUE(backend->records.empty());
  EXPECT_EQ(ServiceObjects(), 0) << "no service is made without consent";
}

TEST_F(Analytics, TheProviderForwardsTheFacadesLevelsAndCustomEvents) {
  Settings(true);
  AnalyticsServiceProvider provider;
  provider.Initialize(true);
  ASSERT_TRUE(Wrapper::IsInitialized());

  VexaAnalytics::OnGameStarted(std::nullopt);
  // No level is given here, so the record falls back to "game" and counts as complete; 12.9
  // becomes 12.
  VexaAnalytics::OnGameFinished(12.9f);
  VexaAnalytics::OnGameFinished(std::string("3"), false, 5.5f);
  // This overload takes its arguments in another order, and its extra JSON leaves no mark on the
  // record. Truncation shows in the sign: -3.7 becomes -3, where rounding down would give -4.
  VexaAnalytics::OnGameFinished(false, -3.7f, std::string("4"), nlohmann::json{{"ignored", true}});
  VexaAnalytics::TrackCustomEvent("plain");
  VexaAnalytics::TrackCustomEvent("valued", 1.5f);
  // The missing third level adds no separator, so "Level  2" and "x" give "Level  2:x", with the
  // double space kept.
  VexaAnalytics::OnProgress(
      {VexaAnalytics::ProgressEvent::Status::Complete, "Level  2", "x", std::nullopt, 1});
  EXPECT_EQ(Sent(), (std::vector<std::string>{"progression Start game", "progression Complete game score=12",
                                              "progression Fail 3 score=5", "progression Fail 4 score=-3",
                                              "design plain", "design valued value=1.5",
                                              "progression Complete Level  2:x score=1"}))
      << "scores are truncated toward zero; a progress record joins its levels with ':'";
}

TEST_F(Analytics, ScoresOutsideTheIntegerRangeAreClampedAndNotANumberIsZero) {
  AnalyticsServiceProvider provider;
  // Initialises the wrapper directly, so the handlers can be called without going through the
  // provider's settings check.
  ASSERT_TRUE(Wrapper::Initialize(true));
  // In C++, converting a NaN or an out-of-range float to int is undefined, so these values need
  // handling before the conversion: NaN gives 0, 1e20 gives 2147483647 and negative infinity gives
  // -2147483648.
  provider.OnGameFinished(true, std::numeric_limits<float>::quiet_NaN(), "a", nullptr);
  provider.OnGameFinished(true, 1e20f, "b", nullptr);
  provider.OnGameFinished(true, -std::numeric_limits<float>::infinity(), "c", nullptr);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"progression Complete a score=0",
                                              "progression Complete b score=2147483647",
                                              "progression Complete c score=-2147483648"}));
}

TEST_F(Analytics, WithoutConsentOrWithTheServiceSwitchedOffTheProviderKeepsQueueing) {
  Settings(false);
  {
    AnalyticsServiceProvider provider;
    // Unlike Wrapper::Initialize(false), refusing consent at the provider does not disable the
    // wrapper. It stays uninitialised, so later events still pile up in the queue.
    provider.Initialize(false);
    provider.Initialize(true);  // switched off in the settings
    VexaAnalytics::OnGameStarted(std::string("1"));
    VexaAnalytics::TrackCustomEvent("still subscribed");
    EXPECT_FALSE(Wrapper::IsInitialized());
    EXPECT_FALSE(Wrapper::IsDisabled());
    EXPECT_EQ(Wrapper::QueuedCount(), 2u);
    EXPECT_EQ(ServiceObjects(), 0);
  }
  // The block above destroyed the provider, but the wrapper's queue is static and outlives it. An
  // unchanged count of 2 therefore shows that the provider unsubscribed.
  VexaAnalytics::TrackCustomEvent("after the provider is gone");
  EXPECT_EQ(Wrapper::QueuedCount(), 2u) << "a provider that is gone is no longer called";
}

TEST_F(Analytics, TheProviderCopiesTheSettingsServiceTemplateIntoTheScene) {
  VexaGameSettingsSo& so = Settings(true);
  // The callback builds the copy's root with the service component already on it, so the wrapper
  // can adopt it. A count of 1 below rules out a second service made alongside the copy.
  so.analyticsServiceTemplate = std::make_shared<engine::Template>(
      "TestAnalyticsService",
      [](engine::SceneObject& root) { root.AddComponent<engine::AnalyticsService>(); });
  AnalyticsServiceProvider provider;
  provider.Initialize(true);
  EXPECT_EQ(ServiceObjects(), 1) << "the copy is the service";
  EXPECT_NE(engine::FindObjectByName("AnalyticsService"), nullptr);
  EXPECT_EQ(backend->initializations, 1);
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 0);
}

TEST_F(Analytics, RegistersOneFactoryWithTheLoader) {
  AnalyticsServiceProvider::SubsystemRegistration();
  const auto* factories = VexaLoader::AnalyticsInitializeFuncList();
  ASSERT_NE(factories, nullptr);
  ASSERT_EQ(factories->size(), 1u);
  // Held in a local so that the provider is still alive, and still subscribed, when the event
  // below is raised. Initialize is not called on it, so the event waits in the queue.
  std::shared_ptr<IAnalyticsProvider> made = factories->front()();
  EXPECT_NE(dynamic_cast<AnalyticsServiceProvider*>(made.get()), nullptr);
  VexaAnalytics::OnGameStarted(std::nullopt);
  EXPECT_EQ(Wrapper::QueuedCount(), 1u) << "the made provider is subscribed from its creation";
}

}  // namespace
