/*
 * Wraps RunProgram so that its input is recorded to a named file, and ties that file's life to the
 * returned result. When the last copy of the result goes, the keeper removes the file or, after a
 * failure, leaves it.
 */
#include "support/replay_recording.h"

#include <cstdlib>
#include <system_error>

#include <gtest/gtest.h>

namespace testing_support {

std::filesystem::path ReplayFolder() {
  std::filesystem::path folder;
  // An empty variable counts as unset.
  if (const char* dir = std::getenv("VORRIN_REPLAY_DIR"); dir != nullptr && *dir != '\0') {
    folder = dir;
  } else {
    const char* build = std::getenv("VORRIN_BINARY_DIR");
    folder = std::filesystem::path(build ? build : ".") / "replays";
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Absolute, so the path in a failure message works from any directory.
  return std::filesystem::absolute(folder, ec);
}

std::string RecordedRun::ReplayNote() const {
  return "\nreplay file: " + replayFile.string() + " (play it again: vorrin-dash --replay '" +
         replayFile.string() + "' --trace -)";
}

RecordedRun RunProgramRecorded(const std::string& args, const std::string& name) {
  RecordedRun run;
  run.replayFile = ReplayFolder() / (name + ".jsonl");
  // Assigns just the ProgramResult part, leaving replayFile as set above.
  static_cast<ProgramResult&>(run) = RunProgram(args + " --record '" + run.replayFile.string() + "'");
  struct Keeper {
    std::filesystem::path file;
    ~Keeper() {
      // Asks about the test running now, so the result must go before that test ends.
      if (::testing::Test::HasFailure()) return;
      std::error_code ec;
      std::filesystem::remove(file, ec);
    }
  };
  // Shared, so copying a RecordedRun does not remove the file early.
  auto keeper = std::make_shared<Keeper>();
  keeper->file = run.replayFile;
  run.keeper = std::move(keeper);
  return run;
}

}  // namespace testing_support
