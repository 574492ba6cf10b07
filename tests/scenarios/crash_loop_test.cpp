// The short crash loop: the game killed with SIGKILL while the bot plays (losing on purpose twice a
// level and continuing, so gem continues are paid too), 50 times, half of them at random moments
// and half at save-store writes around its purchases and chest openings; every
// write the game reported done is still in the save file, which stays sound, and the economy in
// it is one the game reported (no free chest, no paid chest lost).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

TEST(CrashLoop, FiftyKillsLoseNoReportedWriteTearNoPurchaseAndLeaveASoundFile) {
  const char* dir = std::getenv("VORRIN_BINARY_DIR");
  const fs::path build = dir != nullptr ? fs::path(dir) : fs::current_path();
  const fs::path tool = build / "tools" / "crash-loop";
  ASSERT_TRUE(fs::exists(tool)) << tool;
  const fs::path work = fs::temp_directory_path() / ("vorrin-crash-loop-" + std::to_string(::getpid()));
  const std::string command = tool.string() + " --program " + testing_support::ProgramPath().string() +
                              " --work " + work.string() +
                              " --kills 50 --min-ms 100 --max-ms 2000 --seed 11 --continues 2 2>&1";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    const int status = ::pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  }
  EXPECT_THAT(out, testing::HasSubstr("crash-loop: 50 kills ("));
  EXPECT_THAT(out, testing::HasSubstr(" 0 failures"));
  EXPECT_THAT(out, testing::Not(testing::HasSubstr("(0 at a save write)"))) << "some kills land at writes";
}

}  // namespace
