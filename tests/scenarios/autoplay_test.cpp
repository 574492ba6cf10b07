// The bot plays the built game headless through its screens: every shipped level won (one test
// per level, side by side), one line per level, and the same seed plays the same game.
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/save/save_store.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunProgram;
using testing_support::Slurp;

class Autoplay : public testing::Test {
 protected:
  void SetUp() override {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    work = fs::temp_directory_path() / ("vorrin-autoplay-" + std::to_string(::getpid()) + "-" + test->name());
    fs::remove_all(work);
    fs::create_directories(work);
  }
  void TearDown() override { fs::remove_all(work); }

  testing_support::ProgramResult Play(const std::string& name, int levels, const std::string& extra = "") {
    return RunProgram("--headless --autoplay --autoplay-levels " + std::to_string(levels) +
                      " --ads instant --frames 400000 --data-dir '" + (work / name).string() + "' --trace '" +
                      (work / (name + ".trace")).string() + "' " + extra);
  }
  static std::vector<std::string> Lines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("autoplay: ", 0) == 0) lines.push_back(line);
    return lines;
  }
  // The trace without what comes from the wall clock (the first start's date, the reminder's fire
  // time).
  std::string Trace(const std::string& name) const {
    std::istringstream in(Slurp(work / (name + ".trace")));
    std::string out;
    for (std::string line; std::getline(in, line);)
      if (line.find("GameInfo_FirstStart") == std::string::npos && line.find("fire-time") == std::string::npos)
        out += line + "\n";
    return out;
  }

  fs::path work;
};

// One level per test, so that the twelve run side by side: the save file is made with that level
// current, and the bot plays until it has won it.
class AutoplayLevel : public Autoplay, public testing::WithParamInterface<int> {};

TEST_P(AutoplayLevel, TheBotWinsTheLevelAndReportsIt) {
  const int index = GetParam();
  {
    engine::SaveStore store(work / "level" / "save.sqlite");
    ASSERT_TRUE(store.SetInt("CurrentLevel", index));
  }
  auto run = Play("level", 1);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string scene = fmt::format("Level{:02}", index + 1);
  const std::regex won("autoplay: " + scene + R"( won gold=\d+ strikes=\d+ best-combo=\d+ seconds=\d+\.\d)");
  const std::regex lost(R"(autoplay: Level\d\d lost cause=(timer|barrier) gold=\d+ strikes=\d+ best-combo=\d+ seconds=\d+\.\d)");
  const auto lines = Lines(run.out);
  ASSERT_FALSE(lines.empty()) << run.err;
  EXPECT_TRUE(std::regex_match(lines.back(), won)) << lines.back();
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_TRUE(std::regex_match(lines[i], lost)) << lines[i];
  const std::string trace = Trace("level");
  EXPECT_THAT(trace, testing::HasSubstr(R"("to":"PlayLevelWinStarting")"));
  EXPECT_THAT(trace, testing::HasSubstr(R"("kind":"strike")")) << "the bot struck enemies down";
}

// Every level file the game ships.
std::vector<int> ShippedLevels() {
  std::vector<int> levels;
  int count = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(VORRIN_SOURCE_DIR) / "content/data/levels"))
    if (entry.path().extension() == ".json") ++count;
  for (int i = 0; i < count; ++i) levels.push_back(i);
  return levels;
}

INSTANTIATE_TEST_SUITE_P(Shipped, AutoplayLevel, testing::ValuesIn(ShippedLevels()),
                         [](const testing::TestParamInfo<int>& info) { return fmt::format("Level{:02}", info.param + 1); });

TEST_F(Autoplay, OneSeedPlaysTheSameGame) {
  auto first = Play("one", 2, "--seed 7");
  auto second = Play("two", 2, "--seed 7");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(Lines(first.out), Lines(second.out));
  std::string a = Trace("one"), b = Trace("two");
  // The two runs differ only in their data folders' names.
  a = std::regex_replace(a, std::regex("autoplay-[^/\"]*/one"), "DATA");
  b = std::regex_replace(b, std::regex("autoplay-[^/\"]*/two"), "DATA");
  EXPECT_EQ(a, b);
}

TEST_F(Autoplay, LevelsWithoutAutoplayIsACommandLineError) {
  auto run = RunProgram("--headless --autoplay-levels 3");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_THAT(run.err + run.out, testing::HasSubstr("--autoplay-levels goes with --autoplay"));
}

}  // namespace
