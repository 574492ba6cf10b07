// The bot plays the built game headless through its screens: every shipped level won (one test
// per level, side by side), one line per level, and the same seed plays the same game.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/save/save_store.h"
#include "support/program_run.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunProgram;
using testing_support::Slurp;

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

class Autoplay : public testing::Test {
 protected:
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
      if (line.find("GameInfo_FirstStart") == std::string::npos &&
          line.find("fire-time") == std::string::npos)
        out += line + "\n";
    return out;
  }

  testing_support::TestFolder folder_{"vorrin-autoplay"};
  fs::path work = folder_.Path();
};

// One level per test, so that they run side by side: the save file is made with that level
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
  // gtest's own (POSIX extended) expressions: std::regex trips a false uninitialised-use warning in
  // GCC 12's optimised sanitizer builds.
  const std::string tail = " gold=[0-9]+ strikes=[0-9]+ best-combo=[0-9]+ seconds=[0-9]+\\.[0-9]$";
  const auto won = testing::MatchesRegex("^autoplay: " + scene + " won" + tail);
  const auto lost = testing::MatchesRegex("^autoplay: Level[0-9][0-9] lost cause=(timer|barrier)" + tail);
  const auto lines = Lines(run.out);
  ASSERT_FALSE(lines.empty()) << run.err;
  EXPECT_THAT(lines.back(), won);
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_THAT(lines[i], lost);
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
                         [](const testing::TestParamInfo<int>& info) {
                           return fmt::format("Level{:02}", info.param + 1);
                         });

TEST_F(Autoplay, OneSeedPlaysTheSameGame) {
  auto first = Play("one", 2, "--seed 7");
  auto second = Play("two", 2, "--seed 7");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(Lines(first.out), Lines(second.out));
  std::string a = Trace("one"), b = Trace("two");
  // The two runs differ only in their data folders' names.
  a = ReplaceAll(a, (work / "one").string(), "DATA");
  b = ReplaceAll(b, (work / "two").string(), "DATA");
  EXPECT_EQ(a, b);
}

TEST_F(Autoplay, LevelsWithoutAutoplayIsACommandLineError) {
  auto run = RunProgram("--headless --autoplay-levels 3");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_THAT(run.err + run.out, testing::HasSubstr("--autoplay-levels goes with --autoplay"));
}

}  // namespace

namespace {

// What a played level sounds like, from its trace: every strike's coin tick, higher as the combo
// grows and back down after a miss, the combo's steps, the buttons and the win.
TEST_F(Autoplay, APlayedLevelSoundsItsStrikesCombosButtonsAndWin) {
  auto run = Play("sounds", 2, "--seed 3");  // the second level ends the run: the first one's win panel shows
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<nlohmann::json> strikes, sounds;
  for (auto& record : testing_support::JsonLines(Slurp(work / "sounds.trace"))) {
    if (record["kind"] == "strike") strikes.push_back(record);
    if (record["kind"] == "sound") sounds.push_back(record);
  }
  ASSERT_FALSE(strikes.empty());
  std::vector<float> ticks;
  std::set<std::string> clips;
  for (const auto& s : sounds) {
    clips.insert(s["clip"].get<std::string>());
    if (s["clip"] == "CoinTick") ticks.push_back(s["pitch"].get<float>());
  }
  ASSERT_EQ(ticks.size(), strikes.size()) << "one coin tick per strike";
  for (std::size_t i = 0; i < strikes.size(); ++i) {
    const int combo = strikes[i]["combo"];
    EXPECT_FLOAT_EQ(ticks[i], std::pow(2.f, static_cast<float>(std::min(combo - 1, 12)) / 12.f))
        << "strike " << i;
  }
  for (const char* clip : {"ButtonPress", "ComboStep", "WinStinger"})
    EXPECT_TRUE(clips.contains(clip)) << clip;
}

}  // namespace
