// scripts/setup waits for the package manager's lock instead of failing at once, and gives up with
// a message after its bounded wait. The lock is a file of the test's own, held by flock(1) in the
// background; dpkg-query and apt-get are stand-ins on PATH that report every package missing and
// record the calls, so nothing is installed.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/program_run.h"
#include "support/test_folder.h"

namespace fs = std::filesystem;

namespace {

class SetupScript : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v flock >/dev/null 2>&1") != 0) GTEST_SKIP() << "flock(1) is not installed";
    fs::create_directories(folder_ / "bin");
    Stub("dpkg-query", "echo 'unknown ok not-installed'");
    Stub("apt-get", "echo \"apt-get $*\" >> \"" + (folder_ / "apt-calls").string() + "\"");
    Stub("id", "echo 0");  // as root, so no sudo is asked for
    std::ofstream(folder_ / "lock") << "";
  }

  void Stub(const std::string& name, const std::string& body) {
    const fs::path file = folder_ / "bin" / name;
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(file, fs::perms::owner_all);
  }

  // Holds the lock for `seconds` in the background; returns once it is taken.
  void HoldLock(int seconds) {
    const std::string lock = (folder_ / "lock").string();
    const std::string taken = (folder_ / "taken").string();
    ASSERT_EQ(std::system(("(flock '" + lock + "' sh -c 'touch \"" + taken + "\"; sleep " +
                           std::to_string(seconds) + "' >/dev/null 2>&1 &) ; while [ ! -e '" + taken +
                           "' ]; do sleep 0.05; done")
                              .c_str()),
              0);
  }

  // Runs scripts/setup against the stand-ins; output of both streams in `out`.
  int RunSetup(int waitSeconds, std::string& out, double& seconds) {
    const std::string command =
        "VORRIN_SETUP_LOCKS='" + (folder_ / "lock").string() +
        "' VORRIN_SETUP_LOCK_WAIT=" + std::to_string(waitSeconds) + " PATH='" + (folder_ / "bin").string() +
        "':\"$PATH\" '" VORRIN_SOURCE_DIR "/scripts/setup' > '" + (folder_ / "out").string() + "' 2>&1";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out = testing_support::Slurp(folder_ / "out");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string AptCalls() const {
    return fs::exists(folder_ / "apt-calls") ? testing_support::Slurp(folder_ / "apt-calls") : "";
  }

  testing_support::TestFolder scratch_{"vorrin-setup"};
  fs::path folder_ = scratch_.Path();
};

TEST_F(SetupScript, WaitsForAHeldLockAndInstallsOnceItIsFree) {
  HoldLock(2);
  std::string out;
  double seconds = 0;
  EXPECT_EQ(RunSetup(60, out, seconds), 0) << out;
  EXPECT_GE(seconds, 1.0) << "it waited for the lock";
  EXPECT_LT(seconds, 30.0);
  EXPECT_THAT(out, testing::HasSubstr("the package manager is busy"));
  EXPECT_THAT(out, testing::HasSubstr("is free after"));
  EXPECT_THAT(AptCalls(), testing::HasSubstr("install -y"));
}

TEST_F(SetupScript, GivesUpWithAMessageWhenTheLockStaysHeld) {
  HoldLock(8);
  std::string out;
  double seconds = 0;
  EXPECT_EQ(RunSetup(1, out, seconds), 1) << out;
  EXPECT_LT(seconds, 6.0) << "the wait is bounded";
  EXPECT_THAT(out, testing::HasSubstr("still holds"));
  EXPECT_THAT(out, testing::HasSubstr("run ./scripts/setup again"));
  EXPECT_EQ(AptCalls(), "") << "nothing was run while the lock was held";
}

TEST_F(SetupScript, AFreeLockCostsNoWait) {
  std::string out;
  double seconds = 0;
  EXPECT_EQ(RunSetup(60, out, seconds), 0) << out;
  EXPECT_THAT(out, testing::Not(testing::HasSubstr("busy")));
  EXPECT_THAT(AptCalls(), testing::HasSubstr("install -y"));
}

}  // namespace
