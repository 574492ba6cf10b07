// The whole game flow played by the built program headless, through its screens, as a player
// would: the scripts in tests/scenarios/scripts press the controls by name, and the trace says
// which states the game controller went through.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/save/save_store.h"
#include "support/program_run.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::JsonLines;
using testing_support::RunProgram;
using testing_support::Slurp;

const fs::path kSource = VORRIN_SOURCE_DIR;

class GameFlowScript : public testing::Test {
 protected:
  void SetUp() override { fs::create_directories(work / "data"); }

  // Runs a script of tests/scenarios/scripts; `extra` adds options.
  testing_support::ProgramResult Play(const std::string& script, const std::string& extra) {
    auto run = RunProgram("--headless --frames 20000 --ads instant --data-dir '" + (work / "data").string() +
                          "' --script '" + (kSource / "tests/scenarios/scripts" / script).string() +
                          "' --trace '" + (work / "trace.jsonl").string() + "' " + extra);
    trace = JsonLines(Slurp(work / "trace.jsonl"));
    return run;
  }

  // The states written, in order ("to" of every "state" record that changed something).
  std::vector<std::string> States() const {
    std::vector<std::string> out;
    for (const auto& r : trace)
      if (r["kind"] == "state" && r["from"] != r["to"]) out.push_back(r["to"]);
    return out;
  }
  std::vector<std::string> Values(const std::string& kind, const std::string& field) const {
    std::vector<std::string> out;
    for (const auto& r : trace)
      if (r["kind"] == kind && r.contains(field))
        out.push_back(r[field].is_string() ? r[field].get<std::string>() : r[field].dump());
    return out;
  }
  // The last value saved under `key` in the run.
  std::string Saved(const std::string& key) const {
    std::string value;
    for (const auto& r : trace)
      if (r["kind"] == "save" && r["key"] == key) value = r["value"].dump();
    return value;
  }

  testing_support::TestFolder folder_{"vorrin-flow"};
  fs::path work = folder_.Path();
  std::vector<nlohmann::json> trace;
};

TEST_F(GameFlowScript, LobbyLevelStartWinAndOnToTheNextLevel) {
  auto run = Play("win_next_level.script", "");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(
      States(),
      testing::ElementsAre("LobbyLoading", "Lobby", "LoadingLevel", "PlayLevelWaitUserStart",
                           "PlayLevelWaitStartingAfterUserStart", "PlayLevel", "PlayerLevelOnBoard",
                           "PlayerOffBoard", "PlayLevel", "PlayerLevelOnBoard", "PlayerOffBoard", "PlayLevel",
                           "PlayerLevelOnBoard", "PlayerOffBoard", "PlayLevel", "PlayLevelWinStarting",
                           "PlayLevelWin", "UnLoadingLevel", "LoadingLevel", "PlayLevelWaitUserStart"));
  EXPECT_EQ(Saved("CurrentLevel"), "1") << "the win made the second level current";
  EXPECT_THAT(Values("scene-loaded", "scene"),
              testing::IsSupersetOf({"Game", "Lobby", "Level01", "Level02"}));
  EXPECT_THAT(Values("log", "text"), testing::Contains("Current Level has finishedLevel02"));
  EXPECT_THAT(Values("timescale", "value"), testing::Contains("0.0")) << "each hint freezes the game";
  // Every press landed on the control the script named.
  EXPECT_THAT(Values("ui-click", "object"),
              testing::ElementsAre("LobbyPlayButton", "StartTapArea", "OnboardingContinueButton",
                                   "OnboardingContinueButton", "OnboardingContinueButton", "WinNextButton"));
  EXPECT_THAT(Values("ui", "op"), testing::IsSupersetOf({"OpenLobbyUi", "OpenStartLevelUi", "ShowLevelUi",
                                                         "OpenLevelWinUi", "CloseLevelWinUi"}));
  // The three statistics records of the won level reached the analytics file.
  const std::string analytics = Slurp(work / "data" / "analytics.jsonl");
  EXPECT_THAT(analytics, testing::HasSubstr("Level  1:Time took to complete"));
  EXPECT_THAT(analytics, testing::HasSubstr("Level  1:Number of times character died"));
  EXPECT_THAT(analytics, testing::HasSubstr("Skeletons Missed Percent"));
}

TEST_F(GameFlowScript, LoseByTheCountdownThenEachWayOutThenPauseToTheLobby) {
  // A content folder whose first level outlasts the 30 s countdown, and a player with 5 gems.
  const fs::path content = work / "content";
  fs::copy(kSource / "content/data", content, fs::copy_options::recursive);
  std::ofstream(content / "levels/01.json") << R"({"name": "Level 1", "segments": [{"straight": 2000}],
      "items": [{"at": 1990, "type": "finish"}]})";
  {
    engine::SaveStore store(work / "data" / "save.sqlite");
    ASSERT_TRUE(store.SetInt("PlayerGems", 5));
  }
  auto run = Play("lose_three_ways.script", "--content-dir '" + content.string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto states = States();
  EXPECT_THAT(states, testing::ElementsAre(
                          "LobbyLoading", "Lobby", "LoadingLevel", "PlayLevelWaitUserStart",
                          "PlayLevelWaitStartingAfterUserStart", "PlayLevel", "PlayLevelLose",
                          // the advertisement continue
                          "PlayLevelWaitUserStartAfterRespawn", "PlayLevelWaitStartingAfterUserStart",
                          "PlayLevel", "PlayLevelLose",
                          // the gems continue
                          "PlayLevelWaitUserStartAfterRespawn", "PlayLevelWaitStartingAfterUserStart",
                          "PlayLevel", "PlayLevelLose",
                          // restart: the level loads afresh
                          "LoadingLevel", "PlayLevelWaitUserStart", "PlayLevelWaitStartingAfterUserStart",
                          "PlayLevel", "PlayLevelPause", "LobbyLoading", "Lobby"));
  EXPECT_EQ(Saved("PlayerGems"), "2") << "the gems continue took 3 of 5";
  EXPECT_NE(Saved("CurrentLevel"), "1") << "no level was won";
  EXPECT_THAT(Values("ad", "event"), testing::Contains("show")) << run.err;
  EXPECT_THAT(Values("timescale", "value"), testing::Contains("0.0")) << "the pause froze the game";
}

}  // namespace
