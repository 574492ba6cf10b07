// `vorrin-dash --check-levels` as a designer runs it: the shipped levels and balance file pass; a
// folder without levels, with a level file past the limits, or with a bad balance file, fails
// with the reason on standard error.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/program_run.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunProgram;

TEST(CheckLevels, TheShippedLevelsPass) {
  auto run = RunProgram("--check-levels");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, testing::ContainsRegex("[0-9]+ level files, 0 bad"));
  EXPECT_THAT(run.out, testing::HasSubstr("balance.json: good"));
}

struct Folder {
  const char* name;
  const char* levelFile;  // written as levels/01.json; null: no file; "-": no levels folder at all
  const char* error;
  const char* balance = nullptr;  // written as balance.json; null: the shipped one
};

constexpr const char* kGoodLevel =
    R"({"name": "L", "segments": [{"straight": 50}], "items": [{"at": 50, "type": "finish"}]})";

TEST(CheckLevels, AFolderWithoutLevelsOrWithABadOneFails) {
  const std::vector<Folder> cases = {
      {"empty", nullptr, "holds no level files"},
      {"missing", "-", "cannot be read"},
      {"loot", R"({"name": "L", "segments": [{"straight": 50}], "items": [
          {"at": 10, "type": "enemy", "loot": [1, 4294967297]}, {"at": 50, "type": "finish"}]})",
       "items[0].loot[1]: 4294967297 is outside 0 to 100000"},
      {"budget",
       R"({"name": "L", "timeBudget": 1000, "segments": [{"straight": 50}], "items": [{"at": 50, "type": "finish"}]})",
       "timeBudget: 1000 is outside"},
      {"balance", kGoodLevel, "balance.json': combo: has 0 rows, not 1 to 7",
       R"({"combo": [], "chests": {}, "prices": {}})"},
      {"balanceNotJson", kGoodLevel, "balance.json': the file: is not valid JSON", "{\"combo\": ["},
  };
  const testing_support::TestFolder folder("vorrin-check-levels");
  const fs::path& work = folder.Path();
  for (const Folder& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path content = work / c.name;
    fs::create_directories(content);
    if (c.levelFile == nullptr || std::string(c.levelFile) != "-") fs::create_directories(content / "levels");
    if (c.levelFile != nullptr && std::string(c.levelFile) != "-")
      std::ofstream(content / "levels" / "01.json") << c.levelFile;
    if (c.balance != nullptr)
      std::ofstream(content / "balance.json") << c.balance;
    else
      fs::copy_file(fs::path(VORRIN_SOURCE_DIR) / "content/data/balance.json", content / "balance.json");
    auto run = RunProgram("--check-levels --content-dir '" + content.string() + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, testing::HasSubstr(c.error));
  }
}

}  // namespace
