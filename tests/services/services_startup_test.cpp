// The services in the whole game's start-up, in-process and as the program: the start-up order of
// the mobile-services runtime and the ad controller, the analytics file, the reminder in the save
// database, and the ad network's trace of a headless run.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/startup.h"
#include "core/analytics/vexa_analytics.h"
#include "core/loading/vexa_loader.h"
#include "engine/platform/application/application.h"
#include "engine/platform/mobile/mobile_runtime.h"
#include "engine/platform/recording/recording_ad_network.h"
#include "engine/save/save_store.h"
#include "engine/scene/scene_object.h"
#include "services/ko_notification.h"
#include "services/vexa_ad_controller.h"
#include "services/vexa_analytics_service_wrapper.h"
#include "support/game_fixture.h"
#include "support/program_run.h"

namespace fs = std::filesystem;

namespace {

using testing_support::JsonLines;
using testing_support::Slurp;

class ServicesStartup : public testing_support::GameFixture {
 protected:
  // Hides the base fixture's Start and adds the lookup of the loader. A failed ASSERT here returns
  // only from this helper, not from the test that called it.
  void Start() {
    GameFixture::Start();
    loader = engine::FindFirstObjectOfType<VexaLoader>();
    ASSERT_TRUE(loader);
  }

  engine::Ref<VexaLoader> loader;
};

TEST_F(ServicesStartup, TheRuntimeStartsFirstThenTheAdControllerAFrameLaterThenConsent) {
  Start();
  // Both recorders are in place before the loop below runs its first frame, so the calls made
  // during those frames are captured.
  auto& runtime = engine::RecordingMobileRuntime::Install();
  auto& ads = engine::RecordingAdNetwork::Install();
  std::map<std::string, int> at;  // what happened -> the frame it was first seen in
  // Keeps only the first frame in which a condition was seen true; later frames do not overwrite
  // it.
  auto note = [&](const std::string& what, bool happened, int frame) {
    if (happened && !at.count(what)) at[what] = frame;
  };
  // Stepping one frame at a time is what gives each event an exact frame number. The upper limit
  // ends the loop if the loader never reaches Loaded.
  for (int frame = 1; frame < 2000 && loader && loader->State() != VexaLoaderState::Loaded; ++frame) {
    harness->RunFrame();
    note("stage", loader->State() >= VexaLoaderState::LoadingAdditionalSystems, frame);
    note("runtime", runtime.starts > 0, frame);
    note("controller", VexaAdController::HasInstance(), frame);
    note("initialise", ads.Count("Initialize") > 0, frame);
    note("consent", ads.Count("GrantDataPrivacyConsent") > 0, frame);
  }
  // Checked before the lookups below, because operator[] on the map would insert a missing event
  // as frame 0 and hide that it never happened.
  ASSERT_EQ(at.size(), 5u);
  // Everything is measured from the frame in which the loader reached the additional systems. If
  // that is frame 40, the runtime starts in 40, the controller appears and initialises the network
  // in 41, and consent follows in 42.
  const int f = at["stage"];
  EXPECT_EQ(at["runtime"], f);
  EXPECT_EQ(at["controller"], f + 1);
  EXPECT_EQ(at["initialise"], f + 1);
  EXPECT_EQ(at["consent"], f + 2);
  EXPECT_EQ(runtime.starts, 1);
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"Initialize", "GrantDataPrivacyConsent"}));

  // The controller lives under the singleton root, the analytics service in the persistent scene.
  auto* controller = engine::FindObjectByName("VexaAdController");
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(controller->GetTransform().Parent(), nullptr);
  EXPECT_EQ(controller->GetTransform().Parent()->GetSceneObject().Name(), "[Vexa] Singletons");
  EXPECT_EQ(VexaAnalytics::Providers().size(), 1u);
  EXPECT_TRUE(VexaAnalyticsServiceWrapper::IsInitialized());
  auto* service = engine::FindObjectByName("AnalyticsService");
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->GetScene(), harness->Engine().PersistentScene());
  EXPECT_EQ(harness->Log().Count(engine::LogChannel::Error), 0);
}

TEST_F(ServicesStartup, TheAnalyticsFileIsWrittenOnlyWhenEventsHappen) {
  Start();
  RunUntilLoaded();
  harness->RunFrames(10);  // the splash scene is gone, the service stays
  const fs::path file = data / "analytics.jsonl";
  EXPECT_FALSE(fs::exists(file)) << "the start-up itself sends no event";

  VexaAnalytics::OnGameStarted(std::nullopt);
  VexaAnalytics::OnGameFinished(12.9f);
  VexaAnalytics::TrackCustomEvent("Number of skeletons Killed", 12.9f);
  // The file is read while the game is still running, so each event has to reach the disk when it
  // is sent and not at shutdown.
  const std::vector<nlohmann::json> records = JsonLines(Slurp(file));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0]["event"], "progression");
  EXPECT_EQ(records[0]["status"], "Start");
  EXPECT_EQ(records[0]["progress"], "game");
  EXPECT_FALSE(records[0].contains("score"));
  EXPECT_EQ(records[1]["status"], "Complete");
  // The score is cut to a whole number, not rounded: 12.9 gives 12, where rounding would give 13.
  EXPECT_EQ(records[1]["score"], 12);
  EXPECT_EQ(records[2]["event"], "design");
  EXPECT_EQ(records[2]["name"], "Number of skeletons Killed");
  // Compared as text because 12.9f widened to double would be written as 12.899999618530273; the
  // record must hold the short form.
  EXPECT_EQ(records[2]["value"].dump(), "12.9");
  // The first and last events carry the same session value, so records of one run can be grouped.
  EXPECT_EQ(records[0]["session"], records[2]["session"]);
}

TEST_F(ServicesStartup, AReminderScheduledInTheGameIsListedByTheProgram) {
  Start();
  RunUntilLoaded();
  KoNotification::Instantiate(true);
  harness->RunFrame();  // consent and initialisation
  KoNotification::Instance()->PushLocalNotifications(4);
  // The in-process game and its save store are closed before the program starts, since the program
  // reads the reminder back from the same data directory.
  harness.reset();
  engine::SaveStore::CloseCurrent();

  const auto run = testing_support::RunProgram("--notifications --data-dir " + data.string());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_THAT(run.out, testing::ContainsRegex(testing_support::kOneDailyReminderListing));
}

struct AdRun {
  // Passed to --ads, expected back in the initialise record, and used as the test's name, so it
  // may hold only characters that GoogleTest allows there.
  const char* mode;
  std::vector<std::string> events;  // the "ad" trace records, "event" or "event ad"
};

// The tests never call Start: the game runs as a separate program, and only the fixture's data
// directory is used.
class ServicesAdRun : public ServicesStartup, public testing::WithParamInterface<AdRun> {};

TEST_P(ServicesAdRun, AHeadlessRunTracesTheAdStartUpAfterTheRuntime) {
  const AdRun& expected = GetParam();
  // "--trace -" sends the trace to standard output, where it is read back as one JSON record per
  // line.
  const auto run = testing_support::RunProgram(std::string("--headless --seconds 4 --ads ") + expected.mode +
                                               " --trace - --data-dir " + data.string());
  ASSERT_EQ(run.exitCode, 0);
  std::vector<std::string> events;
  // Frame -1 stands for a record that was not found; the check that runtimeFrame is above 0 then
  // fails before the differences are compared.
  int runtimeFrame = -1, initialiseFrame = -1, consentFrame = -1;
  for (const nlohmann::json& r : JsonLines(run.out)) {
    // Read before the filter below, which skips records of any other kind than "ad".
    if (r["kind"] == "mobile-services" && r["event"] == "initialise") runtimeFrame = r["frame"];
    if (r["kind"] != "ad") continue;
    // fmt rather than "a" + b: g++ 12 at -O3 warns (-Wrestrict) on inlined string concatenation.
    events.push_back(r.contains("ad")
                         ? fmt::format("{} {}", r["event"].get<std::string>(), r["ad"].get<std::string>())
                         : r["event"].get<std::string>());
    if (r["event"] == "initialise") {
      initialiseFrame = r["frame"];
      EXPECT_EQ(r["mode"], expected.mode);
    }
    if (r["event"] == "consent") {
      consentFrame = r["frame"];
      EXPECT_EQ(r["granted"], true);
      EXPECT_EQ(r["networks"], "all");
    }
  }
  // Compares the complete sequence, so an extra, missing or reordered ad record fails the test.
  EXPECT_EQ(events, expected.events);
  ASSERT_GT(runtimeFrame, 0);
  EXPECT_EQ(initialiseFrame, runtimeFrame + 1);
  EXPECT_EQ(consentFrame, runtimeFrame + 2);
}

// With "instant" each load is followed directly by its ready record, and the rewarded load comes
// after the interstitial is ready. With "never" both loads are still requested but no ready record
// appears. Consent comes last in both, one frame after initialise.
INSTANTIATE_TEST_SUITE_P(
    Modes, ServicesAdRun,
    testing::Values(AdRun{"instant",
                          {"initialise", "load interstitial", "ready interstitial", "load rewarded",
                           "ready rewarded", "consent"}},
                    AdRun{"never", {"initialise", "load interstitial", "load rewarded", "consent"}}),
    [](const auto& info) { return std::string(info.param.mode); });

}  // namespace
