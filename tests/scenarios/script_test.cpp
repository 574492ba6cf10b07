// The built program, headless, clicking through the UI demo screen with a script.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int exitCode = -1;
  std::vector<nlohmann::json> trace;
  std::string errors;
};

class UiDemoScript : public ::testing::Test {
 protected:
  void SetUp() override {
    // ctest runs the suites in the build folder; VORRIN_BINARY_DIR names it when set.
    const char* dir = std::getenv("VORRIN_BINARY_DIR");
    binary = (dir != nullptr ? fs::path(dir) : fs::current_path()) / "app" / "vorrin-dash";
    if (!fs::exists(binary)) GTEST_SKIP() << "the program is not built at " << binary;
    work = fs::temp_directory_path() /
           ("vorrin-ui-script-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(work);
  }
  void TearDown() override { fs::remove_all(work); }

  ProgramRun Play(const std::string& script) {
    fs::path file = work / "demo.script";
    std::ofstream(file) << script;
    std::string command =
        fmt::format("'{}' --headless --frames 3000 --data-dir '{}' --script '{}' --trace '{}' 2> '{}'",
                    binary.string(), (work / "data").string(), file.string(), (work / "trace.jsonl").string(),
                    (work / "stderr.txt").string());
    ProgramRun run;
    int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream trace(work / "trace.jsonl");
    for (std::string line; std::getline(trace, line);)
      if (!line.empty()) run.trace.push_back(nlohmann::json::parse(line));
    std::stringstream err;
    err << std::ifstream(work / "stderr.txt").rdbuf();
    run.errors = err.str();
    return run;
  }
  static std::vector<std::string> Kinds(const ProgramRun& run, const std::string& kind,
                                        const std::string& field) {
    std::vector<std::string> out;
    for (const auto& r : run.trace)
      if (r["kind"] == kind) out.push_back(r[field].get<std::string>());
    return out;
  }

  fs::path binary, work;
};

TEST_F(UiDemoScript, ClicksThroughTheDemoScreenByObjectNames) {
  ProgramRun run = Play(
      "# the demo screen\n"
      "wait-until-object PlayButton\n"
      "click PlayButton\n"
      "click PauseButton\n"
      "wait-until-object ResumeButton\n"
      "wait 0.5\n"
      "click ResumeButton\n"
      "wait 0.3\n"
      "click PlayButton\n"
      "quit\n");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(Kinds(run, "script", "command"),
            (std::vector<std::string>{"wait-until-object PlayButton", "click PlayButton", "click PauseButton",
                                      "wait-until-object ResumeButton", "wait 0.5", "click ResumeButton",
                                      "wait 0.3", "click PlayButton", "quit"}));
  EXPECT_EQ(Kinds(run, "ui-click", "object"),
            (std::vector<std::string>{"PlayButton", "PauseButton", "ResumeButton", "PlayButton"}));
  std::vector<std::string> demoLines;
  for (const auto& text : Kinds(run, "log", "text"))
    if (text.rfind("ui demo:", 0) == 0) demoLines.push_back(text);
  EXPECT_EQ(demoLines, (std::vector<std::string>{"ui demo: Play pressed (1)", "ui demo: paused",
                                                 "ui demo: resumed", "ui demo: Play pressed (2)"}))
      << "the pause panel fades in while game time stands still, and lets go of the screen when it fades out";
}

TEST_F(UiDemoScript, ABadScriptStopsTheRunWithExitCodeTwoAndTheLine) {
  ProgramRun unknown = Play("wait 0.1\nclick NoSuchButton\nclick PlayButton\n");
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.errors.find("demo.script:2: click: no active object named 'NoSuchButton'"),
            std::string::npos)
      << unknown.errors;
  EXPECT_TRUE(Kinds(unknown, "ui-click", "object").empty());

  ProgramRun bad = Play("wait 1\nfly away\n");
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.errors.find("demo.script:2: unknown command 'fly'"), std::string::npos) << bad.errors;
  EXPECT_EQ(std::count(bad.errors.begin(), bad.errors.end(), '\n'), 1) << "one line: " << bad.errors;
}

}  // namespace
