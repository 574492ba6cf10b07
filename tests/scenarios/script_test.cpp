// The built program, headless, clicking through the game's screens with a script.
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

#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// Writes a script to a temporary folder, runs the built program on it through the shell, and hands
// back the exit code, parsed trace and stderr text as one value. SetUp must find the program first
// and otherwise skips the test. The tests then reduce the trace with Kinds to a list of strings,
// which shows both which commands ran and which buttons were really clicked.
struct ProgramRun {
  int exitCode = -1;
  std::vector<nlohmann::json> trace;
  std::string errors;
};

class ScreenScript : public ::testing::Test {
 protected:
  void SetUp() override {
    // ctest runs the suites in the build folder; VORRIN_BINARY_DIR names it when set.
    const char* dir = std::getenv("VORRIN_BINARY_DIR");
    binary = (dir != nullptr ? fs::path(dir) : fs::current_path()) / "app" / "vorrin-dash";
    if (!fs::exists(binary)) GTEST_SKIP() << "the program is not built at " << binary;
  }

  // Blocks until the program ends. Calls within a test reuse the same file names and data folder,
  // so the output is read into the result before returning.
  ProgramRun Play(const std::string& script) {
    fs::path file = work / "screens.script";
    std::ofstream(file) << script;
    std::string command =
        fmt::format("'{}' --headless --frames 3000 --data-dir '{}' --script '{}' --trace '{}' 2> '{}'",
                    binary.string(), (work / "data").string(), file.string(), (work / "trace.jsonl").string(),
                    (work / "stderr.txt").string());
    ProgramRun run;
    int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code. A program killed by a signal has no
    // exit code and is reported as -1, which no expectation here accepts.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream trace(work / "trace.jsonl");
    for (std::string line; std::getline(trace, line);)
      if (!line.empty()) run.trace.push_back(nlohmann::json::parse(line));
    std::stringstream err;
    err << std::ifstream(work / "stderr.txt").rdbuf();
    run.errors = err.str();
    return run;
  }
  // Keeps trace order, so callers can compare sequences. The field must be a string in every
  // record of that kind, or get throws.
  static std::vector<std::string> Kinds(const ProgramRun& run, const std::string& kind,
                                        const std::string& field) {
    std::vector<std::string> out;
    for (const auto& r : run.trace)
      if (r["kind"] == kind) out.push_back(r[field].get<std::string>());
    return out;
  }

  testing_support::TestFolder folder_{"vorrin-ui-script"};
  fs::path binary, work = folder_.Path();
};

TEST_F(ScreenScript, ClicksThroughTheLobbyByObjectNames) {
  ProgramRun run = Play(
      "# the lobby, its settings panel, then into the first level\n"
      "wait-until-object LobbyPlayButton\n"
      "click LobbySettingsButton\n"
      "wait-until-object SettingsCloseButton\n"
      "wait 0.5\n"
      "click SettingsCloseButton\n"
      "wait 0.3\n"
      "click LobbyPlayButton\n"
      "wait-until-object StartTapArea\n"
      "quit\n");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  // Comparing the full list shows that each command ran once and in order, and that the # line
  // left no command record.
  EXPECT_EQ(Kinds(run, "script", "command"),
            (std::vector<std::string>{"wait-until-object LobbyPlayButton", "click LobbySettingsButton",
                                      "wait-until-object SettingsCloseButton", "wait 0.5",
                                      "click SettingsCloseButton", "wait 0.3", "click LobbyPlayButton",
                                      "wait-until-object StartTapArea", "quit"}));
  EXPECT_EQ(Kinds(run, "ui-click", "object"),
            (std::vector<std::string>{"LobbySettingsButton", "SettingsCloseButton", "LobbyPlayButton"}))
      << "the settings panel lets go of the screen when it closes";
}

TEST_F(ScreenScript, ABadScriptStopsTheRunWithExitCodeTwoAndTheLine) {
  ProgramRun unknown = Play("wait 0.1\nclick NoSuchButton\nclick LobbyPlayButton\n");
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.errors.find("screens.script:2: click: no active object named 'NoSuchButton'"),
            std::string::npos)
      << unknown.errors;
  EXPECT_TRUE(Kinds(unknown, "ui-click", "object").empty());

  ProgramRun bad = Play("wait 1\nfly away\n");
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.errors.find("screens.script:2: unknown command 'fly'"), std::string::npos) << bad.errors;
  // Counting newlines checks that the bad command gives a single line of error output.
  EXPECT_EQ(std::count(bad.errors.begin(), bad.errors.end(), '\n'), 1) << "one line: " << bad.errors;
}

}  // namespace
