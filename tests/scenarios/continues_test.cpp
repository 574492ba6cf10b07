// Continues, played by the built program headless: two advertisement continues in one session and
// then the end of the program (it must end cleanly: the sanitizer build runs this too), and the
// bot losing on purpose so that every continue path is taken.
#include <algorithm>
#include <filesystem>
#include <sstream>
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

class Continues : public testing::Test {
 protected:
  testing_support::ProgramResult Run(const std::string& args) {
    auto run = RunProgram("--headless --ads instant --data-dir '" + (work / "data").string() + "' --trace '" +
                          (work / "trace.jsonl").string() + "' " + args);
    trace = JsonLines(Slurp(work / "trace.jsonl"));
    return run;
  }
  int Entered(const std::string& state) const {
    return static_cast<int>(std::count_if(trace.begin(), trace.end(), [&](const nlohmann::json& r) {
      return r["kind"] == "state" && r["from"] != r["to"] && r["to"] == state;
    }));
  }
  int Economy(const std::string& operation) const {
    return static_cast<int>(std::count_if(trace.begin(), trace.end(), [&](const nlohmann::json& r) {
      return r["kind"] == "economy" && r.value("what", "") == operation;
    }));
  }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  testing_support::TestFolder work{"vorrin-continues"};
  std::vector<nlohmann::json> trace;
};

TEST_F(Continues, TwoAdvertisementContinuesInALevelThenQuitEndCleanly) {
  auto run = Run("--frames 20000 --script '" +
                 (kSource / "tests/scenarios/scripts/two_ad_continues.script").string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Entered("PlayLevelWin"), 1) << "the first level was won";
  EXPECT_EQ(Entered("PlayLevelLose"), 2);
  EXPECT_EQ(Entered("PlayLevelWaitUserStartAfterRespawn"), 2) << "both losses were continued";
  EXPECT_EQ(Economy("continue for gems"), 0) << "both by advertisement";
  EXPECT_THAT(run.err, testing::Not(testing::HasSubstr("Sanitizer")));
  EXPECT_THAT(run.err, testing::Not(testing::HasSubstr("corrupted")));
}

TEST_F(Continues, TheBotLosesOnPurposeAndContinuesByAdvertisementThenByGems) {
  {
    // Gems for one continue; the second level, which has no hints that stop the run.
    engine::SaveStore store(work / "data" / "save.sqlite");
    ASSERT_TRUE(store.SetInt("CurrentLevel", 1));
    ASSERT_TRUE(store.SetInt("PlayerGems", 3));
  }
  auto run = Run("--frames 400000 --autoplay --autoplay-levels 2 --autoplay-continues 3");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Count(run.out, " won "), 2) << run.out;
  EXPECT_EQ(Count(run.out, " lost cause=barrier"), 6) << run.out;
  EXPECT_EQ(Entered("PlayLevelWaitUserStartAfterRespawn"), 6) << "every loss was continued";
  // Each level: an advertisement, gems when there are three, an advertisement. The first level
  // starts with 3 gems, the second with the win's bonus of 3 to 7.
  EXPECT_EQ(Economy("continue for gems"), 2) << run.out;
  EXPECT_EQ(Entered("LoadingLevel"), 2) << "never a restart";
}

TEST_F(Continues, WithoutContinuesTheBotPlaysAsBefore) {
  {
    engine::SaveStore store(work / "data" / "save.sqlite");
    ASSERT_TRUE(store.SetInt("CurrentLevel", 1));
  }
  auto run = Run("--frames 400000 --autoplay --autoplay-levels 1 --autoplay-continues 0");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Count(run.out, " lost "), 0) << run.out;
  EXPECT_EQ(Entered("PlayLevelLose"), 0);
}

}  // namespace
