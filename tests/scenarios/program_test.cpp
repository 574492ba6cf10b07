// The program as a player or a script runs it: headless runs, the summary line, the trace.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/program_run.h"

#include "engine/platform/notification_store.h"

namespace {

using testing_support::JsonLines;
using testing_support::RunProgram;

class Program : public testing::Test {
 protected:
  void SetUp() override {
    dataDir = std::filesystem::temp_directory_path() / ("vorrin-data-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
  }
  void TearDown() override { std::filesystem::remove_all(dataDir); }
  std::string DataArg() const { return "--data-dir " + dataDir.string(); }
  std::filesystem::path dataDir;
};

TEST_F(Program, AHeadlessRunEndsWithItsSummary) {
  auto run = RunProgram("--headless --seconds 5 " + DataArg());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.err, testing::ContainsRegex(
                           "vorrin-dash: 300 frames, 5.00 simulated seconds, [0-9.]+ wall seconds"));
}

// --stats: the frame figures after the summary (the draw calls of drawn frames are counted by the
// device: tests/engine/render/batching_test.cpp).
TEST_F(Program, StatsPrintTheFrameFigures) {
  auto headless = RunProgram("--headless --frames 30 --stats " + DataArg());
  EXPECT_EQ(headless.exitCode, 0) << headless.err;
  EXPECT_THAT(headless.err, testing::ContainsRegex("vorrin-dash: stats: 30 frames; frame work [0-9.]+ ms median, "
                                                   "[0-9.]+ ms p99, [0-9.]+ ms max; draw calls 0 median"));
}

TEST_F(Program, TheTraceIsOneJsonObjectPerLine) {
  auto run = RunProgram("--headless --frames 3 --trace - " + DataArg());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::istringstream lines(run.out);
  std::string line;
  int count = 0;
  bool sawLoad = false;
  while (std::getline(lines, line)) {
    auto j = nlohmann::json::parse(line);
    EXPECT_TRUE(j.contains("frame") && j.contains("time") && j.contains("kind")) << line;
    sawLoad |= j["kind"] == "scene-loaded";
    ++count;
  }
  EXPECT_GT(count, 0);
  EXPECT_TRUE(sawLoad);
}

TEST_F(Program, DumpScenesPrintsTheOpenScenesAsJson) {
  auto run = RunProgram("--headless --frames 1 --dump-scenes " + DataArg());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto dump = nlohmann::json::parse(run.out);
  ASSERT_TRUE(dump["scenes"].is_array());
  EXPECT_TRUE(dump["scenes"][0]["loaded"].get<bool>());
  EXPECT_TRUE(dump["scenes"].back()["persistent"].get<bool>());
}

// Two starts against one data folder: the boot, the splash lines, the loader's stages, the game
// scene behind the splash, and the launch counter written 1 and then 2.
TEST_F(Program, TwoStartsInARowBootIntoTheGameSceneAndCountLaunches) {
  for (int launch = 1; launch <= 2; ++launch) {
    auto run = RunProgram("--headless --seconds 10 --trace - " + DataArg());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<nlohmann::json> records = JsonLines(run.out);
    auto values = [&](const std::string& kind, const std::string& field) {
      std::vector<std::string> out;
      for (const auto& r : records)
        if (r["kind"] == kind)
          out.push_back(r[field].is_string() ? r[field].get<std::string>() : r[field].dump());
      return out;
    };
    EXPECT_EQ(values("core", "state"), (std::vector<std::string>{"Starting", "Loaded"}));
    EXPECT_EQ(values("loader", "state"),
              (std::vector<std::string>{"LoadingSaveLoad", "LoadingAnalytics", "LoadingDebugUi",
                                        "LoadingAdditionalSystems", "LoadingAfterSplashScene", "Loaded"}));
    std::vector<std::string> splash;
    for (const auto& text : values("log", "text"))
      if (text.rfind("Vexa Video", 0) == 0) splash.push_back(text);
    EXPECT_EQ(splash,
              (std::vector<std::string>{"Vexa Video Prepare", "Vexa Video prepared", "Vexa Video Play",
                                        "Vexa Video started", "Vexa VideoPlayerOnLoopPointReached"}));
    auto loaded = values("scene-loaded", "scene");
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "Game"), loaded.end());
    auto active = values("scene-active", "scene");
    EXPECT_NE(std::find(active.begin(), active.end(), "Game"), active.end());
    EXPECT_EQ(active.back(), "Lobby") << "the game scene opens the lobby and makes it active";
    EXPECT_EQ(values("scene-unloaded", "scene"), std::vector<std::string>{"[Vexa]SplashScreen"});
    bool counted = false;
    for (const auto& r : records)
      if (r["kind"] == "save" && r["key"] == "Vexa_load_i")
        counted = r["value"] == launch || r["value"] == std::to_string(launch);
    EXPECT_TRUE(counted) << "Vexa_load_i written as " << launch;
  }
}

TEST_F(Program, TheNotificationListOfAFreshDataFolderIsEmptyAndCreatesNothing) {
  auto run = RunProgram("--notifications " + DataArg());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "No pending notifications.\n");
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(std::filesystem::exists(dataDir));
}

TEST_F(Program, TheNotificationListShowsAScheduledReminder) {
  {
    std::filesystem::create_directories(dataDir);
    engine::NotificationStore store(dataDir / "save.sqlite");
    engine::NotificationContent reminder;
    reminder.title = "Vorrin Dash";
    reminder.subtitle = "score 4";
    reminder.body = "We miss you try to beat you maximum score";
    auto inFourHours = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now()) +
                       std::chrono::hours(4);
    store.Add({0, inFourHours, engine::NotificationRepeat::Daily, reminder});
  }
  auto run = RunProgram("--notifications " + DataArg());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, testing::ContainsRegex(testing_support::kOneDailyReminderListing));
}

TEST_F(Program, AWrongFlagIsOneLineAndExitCodeTwo) {
  auto run = RunProgram("--headless --frames abc");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_THAT(run.err, testing::StartsWith("vorrin-dash: "));
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
}

}  // namespace
