// scripts/check-co-await: finds a capturing lambda written inside a co_await expression (g++ 12
// destroys its captures once too often) and nothing else; the tree itself is clean.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/program_run.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// Paths are built from the source folder given at build time, so the tests do not depend on the
// working directory.
const fs::path kSource = VORRIN_SOURCE_DIR;

// The exit code stays -1 when the script could not be started or did not exit normally, which
// matches none of the codes the tests expect.
struct ScanResult {
  int exitCode = -1;
  std::string out;
};

// Runs the script through the shell and collects standard output and standard error together. The
// arguments go into the command as they are, so a path must pass through Quoted first; an empty
// string names no path.
ScanResult Scan(const std::string& args) {
  ScanResult result;
  const std::string command =
      "python3 '" + (kSource / "scripts/check-co-await").string() + "' " + args + " 2>&1";
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    // A line longer than 511 characters arrives in several pieces, which the appending joins
    // again.
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) result.out += buffer;
    // Waits for the script to end and gives a wait status, not the exit code; the macros below
    // extract the code.
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return result;
}

// A path as one shell word (the test folders hold no quotes).
std::string Quoted(const fs::path& path) {
  return fmt::format("'{}'", path.string());
}

class CheckCoAwait : public testing::Test {
 protected:
  fs::path Write(const std::string& name, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the script reads it.
    std::ofstream(folder / name) << text;
    return folder / name;
  }
  testing_support::TestFolder folder{"vorrin-check-co-await"};
};

TEST_F(CheckCoAwait, EachCapturingLambdaInsideACoAwaitIsReportedWithItsLine) {
  struct Case {
    const char* what;
    const char* code;
    int line;  // where the lambda is
  };
  const Case bad[] = {
      {"a callback", "Task<void> A() {\n  co_await Show([self](bool ok) { Use(ok); });\n}\n", 2},
      {"on the next line",
       "Task<void> B() {\n  co_await engine::WaitUntil(\n      [this] { return ready; });\n}\n", 3},
      {"an init-capture", "Task<void> C() {\n  co_await Run([c = Counted()] {}, 2);\n}\n", 2},
      {"a default capture", "Task<void> D() {\n  co_await x.Run([&] { ++n; });\n}\n", 2},
      {"wrapped in a function",
       "Task<void> E() {\n  co_await Show(std::function<void()>([p] { p->Go(); }));\n}\n", 2},
      {"a mutable lambda", "Task<void> F() {\n  int a = co_await Ask([n] () mutable { return ++n; });\n}\n",
       2},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.what);
    // Every case reuses the same name; opening the stream truncates the file, so the script sees
    // the current case alone.
    const fs::path file = Write("bad.cpp", c.code);
    const ScanResult result = Scan(Quoted(file));
    EXPECT_EQ(result.exitCode, 1) << result.out;
    EXPECT_THAT(result.out, testing::HasSubstr(fmt::format("bad.cpp:{}: a capturing lambda", c.line)));
  }
}

// Puts look-alikes into one file: subscripts, an attribute and a digit separator, next to lambdas
// that are named first or capture nothing. The raw string needs its cpp delimiter because the Log
// line contains a parenthesis followed by a quote, which would end a plain raw string.
TEST_F(CheckCoAwait, NamedCallbacksPlainLambdasSubscriptsCommentsAndStringsPass) {
  const fs::path file = Write("good.cpp", R"cpp(Task<void> G() {
                                                  auto doAfter = [self](bool ok) { Use(ok); };
                                                  co_await Show(std::move(doAfter));
                                                  co_await engine::WaitUntil([] { return Ready(); });
                                                  co_await Next(values[i](3));
                                                  co_await Delay(120'000, kinds[0]);
                                                  // co_await Show([self] {});
                                                  Log("co_await Show([self] {})");
                                                  /* co_await Show([self] {}); */
                                                  co_await NextFrame();
                                                  auto later = [self] { Use(self); };
                                                  [[maybe_unused]] int x = co_await Count();
                                                }
  )cpp");
  const ScanResult result = Scan(Quoted(file));
  EXPECT_EQ(result.exitCode, 0) << result.out;
  // Standard error is part of this output, so a passing run must print nothing at all.
  EXPECT_EQ(result.out, "");
}

TEST_F(CheckCoAwait, TheTreeIsCleanAndAMissingPathIsAnError) {
  const ScanResult tree = Scan("");
  EXPECT_EQ(tree.exitCode, 0) << tree.out;
  // The path is only built, never written. Exit code 2 sets this error apart from 1, which reports
  // a lambda that was found.
  const ScanResult missing = Scan(Quoted(folder / "no-such-file.cpp"));
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_THAT(missing.out, testing::HasSubstr("no such file or folder"));
}

}  // namespace
