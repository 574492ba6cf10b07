// The program as a player or a script runs it: headless runs, the summary line, the trace.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/program_run.h"
#include "support/test_folder.h"

#include "engine/platform/mobile/notification_store.h"

namespace {

using testing_support::JsonLines;
using testing_support::RunProgram;

class Program : public testing::Test {
 protected:
  std::string DataArg() const { return "--data-dir " + dataDir.string(); }
  testing_support::TestFolder folder_{"vorrin-program"};
  std::filesystem::path dataDir = folder_ / "data";  // made by the program
};

TEST_F(Program, AHeadlessRunEndsWithItsSummary) {
  auto run = RunProgram("--headless --seconds 5 " + DataArg());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // 300 frames in 5.00 simulated seconds are 60 frames a second. The wall time depends on the
  // machine, so any run of digits and dots will do for it.
  EXPECT_THAT(run.err, testing::ContainsRegex(
                           "vorrin-dash: 300 frames, 5.00 simulated seconds, [0-9.]+ wall seconds"));
}

// --stats: the frame figures after the summary (the draw calls of drawn frames are counted by the
// device: tests/engine/render/batching_test.cpp).
TEST_F(Program, StatsPrintTheFrameFigures) {
  auto headless = RunProgram("--headless --frames 30 --stats " + DataArg());
  EXPECT_EQ(headless.exitCode, 0) << headless.err;
  EXPECT_THAT(headless.err,
              testing::ContainsRegex("vorrin-dash: stats: 30 frames; frame work [0-9.]+ ms median, "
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
    // A line that is not one complete JSON value makes parse throw, which fails the test; this is
    // the check behind the test's name.
    auto j = nlohmann::json::parse(line);
    EXPECT_TRUE(j.contains("frame") && j.contains("time") && j.contains("kind")) << line;
    sawLoad |= j["kind"] == "scene-loaded";
    ++count;
  }
  // With no output the loop would never run and its checks would pass unseen.
  EXPECT_GT(count, 0);
  EXPECT_TRUE(sawLoad);
}

TEST_F(Program, DumpScenesPrintsTheOpenScenesAsJson) {
  auto run = RunProgram("--headless --frames 1 --dump-scenes " + DataArg());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto dump = nlohmann::json::parse(run.out);
  ASSERT_TRUE(dump["scenes"].is_array());
  EXPECT_TRUE(dump["scenes"][0]["loaded"].get<bool>());
  // The persistent scene is expected at the end of the list, and a loaded scene at its start.
  EXPECT_TRUE(dump["scenes"].back()["persistent"].get<bool>());
}

// Two starts against one data folder: the boot, the splash lines, the loader's stages, the game
// scene behind the splash, and the launch counter written 1 and then 2.
TEST_F(Program, TwoStartsInARowBootIntoTheGameSceneAndCountLaunches) {
  // SetUp runs once for both passes, so the second launch starts from the first one's save; the
  // loop variable is also the counter value expected.
  for (int launch = 1; launch <= 2; ++launch) {
    auto run = RunProgram("--headless --seconds 10 --trace - " + DataArg());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<nlohmann::json> records = JsonLines(run.out);
    // Gathers one field from the records of one kind, in trace order. Strings are taken as they
    // are and other values as their JSON text, so a number 2 becomes "2" and compares like the
    // rest.
    auto values = [&](const std::string& kind, const std::string& field) {
      std::vector<std::string> out;
      for (const auto& r : records)
        if (r["kind"] == kind)
          out.push_back(r[field].is_string() ? r[field].get<std::string>() : r[field].dump());
      return out;
    };
    // Whole lists are compared, so a repeated, missing or reordered state fails on either launch.
    EXPECT_EQ(values("core", "state"), (std::vector<std::string>{"Starting", "Loaded"}));
    EXPECT_EQ(values("loader", "state"),
              (std::vector<std::string>{"LoadingSaveLoad", "LoadingAnalytics", "LoadingDebugUi",
                                        "LoadingAdditionalSystems", "LoadingAfterSplashScene", "Loaded"}));
    std::vector<std::string> splash;
    // The log holds other lines too; rfind with position 0 matches only at the start, so it works
    // as a prefix test.
    for (const auto& text : values("log", "text"))
      if (text.rfind("Vexa Video", 0) == 0) splash.push_back(text);
    EXPECT_EQ(splash,
              (std::vector<std::string>{"Vexa Video Prepare", "Vexa Video prepared", "Vexa Video Play",
                                        "Vexa Video started", "Vexa VideoPlayerOnLoopPointReached"}));
    auto loaded = values("scene-loaded", "scene");
    // Other scenes load as well, the lobby among them, so this asks only that the game scene is
    // one of them.
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "Game"), loaded.end());
    auto active = values("scene-active", "scene");
    EXPECT_NE(std::find(active.begin(), active.end(), "Game"), active.end());
    EXPECT_EQ(active.back(), "Lobby") << "the game scene opens the lobby and makes it active";
    EXPECT_EQ(values("scene-unloaded", "scene"), std::vector<std::string>{"[Vexa]SplashScreen"});
    bool counted = false;
    // Each matching record overwrites the flag, so the last write of the key decides. The value
    // may be a number or its text: on the second launch both 2 and "2" are accepted.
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
  // SetUp left no folder behind, so one found here would have been made by the listing.
  EXPECT_FALSE(std::filesystem::exists(dataDir));
}

TEST_F(Program, TheNotificationListShowsAScheduledReminder) {
  {
    std::filesystem::create_directories(dataDir);
    engine::NotificationStore store(dataDir / "save.sqlite");
    engine::NotificationContent reminder;
    reminder.title = "Vorrin Dash";
    reminder.subtitle = "Level 4 is waiting for you";
    reminder.body = "We miss you! Come back and beat your best score.";
    auto inFourHours = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now()) +
                       std::chrono::hours(4);
    store.Add({0, inFourHours, engine::NotificationRepeat::Daily, reminder});
  }
  auto run = RunProgram("--notifications " + DataArg());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, testing::ContainsRegex(testing_support::kOneDailyReminderListing));
}

// A second game on the same data folder is refused at once, naming the folder and the first game;
// once the first is killed the folder is free again, and SIGTERM ends a run within a second.
TEST_F(Program, OneGamePerDataFolderAndTermEndsARunAtOnce) {
  const auto lockFile = dataDir / "vorrin-dash.lock";
  // A long run in the background, once it holds the folder; its process id.
  auto start = [&] {
    std::filesystem::remove(lockFile);
    const std::string command = testing_support::ProgramPath().string() + " --headless --seconds 100000 " +
                                DataArg() + " >/dev/null 2>&1 & echo $!";
    int pid = 0;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      if (std::fscanf(pipe, "%d", &pid) != 1) pid = 0;
      ::pclose(pipe);
    }
    for (int i = 0; i < 300 && testing_support::Slurp(lockFile).empty(); ++i) ::usleep(10000);
    return pid;
  };
  // Ended: gone, or a zombie nobody has collected yet (it is not our child).
  auto running = [](int pid) {
    const std::string stat = testing_support::Slurp("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
  };
  auto waitFor = [&running](int pid) {
    const auto begin = std::chrono::steady_clock::now();
    while (running(pid) && std::chrono::steady_clock::now() - begin < std::chrono::seconds(3)) ::usleep(5000);
    return std::chrono::steady_clock::now() - begin;
  };

  const int first = start();
  ASSERT_GT(first, 0);
  auto second = RunProgram("--headless --frames 5 " + DataArg());
  EXPECT_EQ(second.exitCode, 2);
  EXPECT_EQ(second.err, "vorrin-dash: the data folder '" + dataDir.string() +
                            "' is in use by another game (process " + std::to_string(first) + ")\n");
  ::kill(first, SIGTERM);
  EXPECT_LT(waitFor(first), std::chrono::milliseconds(1200)) << "SIGTERM ends the run within a second";

  // A killed holder never locks the player out.
  const int killed = start();
  ASSERT_GT(killed, 0);
  ::kill(killed, SIGKILL);
  waitFor(killed);
  auto after = RunProgram("--headless --frames 5 " + DataArg());
  EXPECT_EQ(after.exitCode, 0) << after.err;
}

// A script or a recording that is a device (or too large) is refused before the game starts.
TEST_F(Program, InputFilesThatAreNoRegularFilesAreRefusedWithOneLine) {
  for (const char* option : {"--script", "--replay"}) {
    auto run = RunProgram(std::string("--headless ") + option + " /dev/zero " + DataArg());
    EXPECT_EQ(run.exitCode, 2) << option;
    EXPECT_THAT(run.err, testing::StartsWith("vorrin-dash: /dev/zero: the ")) << option;
    EXPECT_THAT(run.err, testing::HasSubstr("is not a regular file")) << option;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

// A recording whose refused value is nested 100,000 deep: one short line, exit 2, no crash.
TEST_F(Program, ADeeplyNestedRefusedValueIsQuotedShort) {
  const auto file = folder_ / "deep.jsonl";
  std::ofstream(file) << R"({"format":"vorrin-dash-input","version":1,"seed":1,"options":{"headless":true}})"
                      << "\n"
                      << R"({"frame":1,"pointer":)" << std::string(100000, '[') << std::string(100000, ']')
                      << R"(,"id":0,"x":1,"y":1})"
                      << "\n";
  auto run = RunProgram("--replay " + file.string() + " " + DataArg());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_THAT(run.err, testing::HasSubstr("\"pointer\" must be"));
  EXPECT_LT(run.err.size(), 400u);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// A trace that cannot be opened is a refusal like any other; one that fails later (a full disk)
// says so once and the run goes on.
TEST_F(Program, ATraceThatCannotBeWrittenSaysSoOnce) {
  auto refused = RunProgram("--headless --frames 5 --trace /nonexistent/run.trace " + DataArg());
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(
      refused.err,
      "vorrin-dash: --trace: cannot open trace file '/nonexistent/run.trace' for writing: No such file or "
      "directory\n");
  auto full = RunProgram("--headless --frames 120 --trace /dev/full " + DataArg());
  EXPECT_EQ(full.exitCode, 0) << full.err;
  std::size_t said = 0;
  for (std::size_t at = 0; (at = full.err.find("the trace file cannot be written", at)) != std::string::npos;
       ++at)
    ++said;
  EXPECT_EQ(said, 1u) << full.err;
}

// Refusals found once the game is set up are one line too, with no run summary after them.
TEST_F(Program, LateRefusalsAreOneLineWithoutASummary) {
  for (const std::string args : {"--record /nonexistent/run.jsonl", "--scene Nowhere"}) {
    auto run = RunProgram("--headless --frames 5 " + args + " " + DataArg());
    EXPECT_EQ(run.exitCode, 2) << args;
    EXPECT_THAT(run.err, testing::StartsWith("vorrin-dash: ")) << args;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

TEST_F(Program, AWrongFlagIsOneLineAndExitCodeTwo) {
  auto run = RunProgram("--headless --frames abc");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_THAT(run.err, testing::StartsWith("vorrin-dash: "));
  // One newline means one line with its end: neither a usage text nor a second message may follow.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
}

}  // namespace
