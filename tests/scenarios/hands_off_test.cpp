// From the third level on a level asks something of the player: a hero that is never steered
// loses it (one test per shipped level, side by side, as the bot's are).
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/save/save_store.h"
#include "support/program_run.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

class HandsOff : public testing::TestWithParam<int> {
 protected:
  testing_support::TestFolder folder_{"vorrin-hands-off"};
  fs::path work = folder_.Path();
};

TEST_P(HandsOff, AHeroNeverSteeredLosesTheLevel) {
  {
    engine::SaveStore store(work / "data" / "save.sqlite");
    ASSERT_TRUE(store.SetInt("CurrentLevel", GetParam()));
  }
  const fs::path script = fs::path(VORRIN_SOURCE_DIR) / "tests/scenarios/scripts/hands_off.script";
  auto run = testing_support::RunProgram("--headless --ads instant --data-dir '" + (work / "data").string() +
                                         "' --script '" + script.string() + "' --trace '" +
                                         (work / "trace").string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string trace = testing_support::Slurp(work / "trace");
  const std::string scene = fmt::format("Level{:02}", GetParam() + 1);
  EXPECT_THAT(trace, testing::HasSubstr(R"("scene":")" + scene + "\"")) << "the level played";
  EXPECT_THAT(trace, testing::HasSubstr(R"("to":"PlayLevelLose")"));
  EXPECT_THAT(trace, testing::Not(testing::HasSubstr(R"("to":"PlayLevelWinStarting")")));
}

// Every shipped level from the third on.
std::vector<int> FromTheThirdLevel() {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(VORRIN_SOURCE_DIR) / "content/data/levels"))
    if (entry.path().extension() == ".json") ++count;
  std::vector<int> levels;
  for (int i = 2; i < count; ++i) levels.push_back(i);
  return levels;
}

INSTANTIATE_TEST_SUITE_P(Shipped, HandsOff, testing::ValuesIn(FromTheThirdLevel()),
                         [](const testing::TestParamInfo<int>& info) {
                           return fmt::format("Level{:02}", info.param + 1);
                         });

}  // namespace
