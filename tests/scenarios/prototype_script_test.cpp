// The prototype's first level played by the built program headless (--prototype --script): one
// long drag wins it, and Next opens the second level with the level number kept.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/program_run.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::JsonLines;
using testing_support::RunProgram;
using testing_support::Slurp;

const fs::path kSource = VORRIN_SOURCE_DIR;

TEST(PrototypeScript, OneLongDragWinsTheFirstLevelAndNextOpensTheSecond) {
  const testing_support::TestFolder folder("vorrin-proto-run");
  const fs::path& work = folder.Path();
  fs::create_directories(work / "data");
  const auto run =
      RunProgram("--headless --prototype --frames 6000 --data-dir '" + (work / "data").string() +
                 "' --script '" + (kSource / "tests/scenarios/scripts/prototype_win.script").string() +
                 "' --trace '" + (work / "trace.jsonl").string() + "'");
  const auto trace = JsonLines(Slurp(work / "trace.jsonl"));
  ASSERT_EQ(run.exitCode, 0) << run.err;

  std::vector<std::string> logs, loaded;
  for (const auto& r : trace) {
    if (r["kind"] == "log") logs.push_back(r["text"]);
    if (r["kind"] == "scene-loaded") loaded.push_back(r["scene"]);
  }
  // The game's own flow never starts: the boot, the splash, then the prototype's levels.
  EXPECT_THAT(loaded, testing::Not(testing::Contains("Game")));
  EXPECT_THAT(loaded, testing::Contains("0"));
  EXPECT_EQ(loaded.back(), "1");
  // Start, the wall on the hero's line, and the finish's throw, in that order.
  const auto at = [&](const std::string& text) {
    return std::find(logs.begin(), logs.end(), text) - logs.begin();
  };
  EXPECT_LT(at("START GAME"), at("Barrier"));
  EXPECT_LT(at("Barrier"), at("Throw After Happening"));
  EXPECT_LT(at("Throw After Happening"), static_cast<long>(logs.size()));
}

}  // namespace
