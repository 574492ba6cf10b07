#pragma once
// Program runs that leave a replay file: the run is recorded (--record) into a kept folder, and a
// test that fails names the file in its message, so the failure can be played again exactly:
//
//   auto run = testing_support::RunProgramRecorded("--headless --script x.script ...", "my_flow");
//   ASSERT_EQ(run.exitCode, 0) << run.err << run.ReplayNote();
//
// The folder is VORRIN_REPLAY_DIR, or replays/ in the build folder. A file whose test passes is
// removed when the run goes away; a failing test's file stays.
#include <filesystem>
#include <memory>
#include <string>

#include "support/program_run.h"

namespace testing_support {

struct RecordedRun : ProgramResult {
  std::filesystem::path replayFile;
  // "\nreplay file: PATH (play it again: vorrin-dash --replay PATH --trace -)", for failure messages.
  std::string ReplayNote() const;
  std::shared_ptr<void> keeper;  // removes the file at the end unless the test has failed
};

// The folder replay files are kept in (made when missing).
std::filesystem::path ReplayFolder();

// Runs the program with `args` plus --record <ReplayFolder()>/<name>.jsonl.
RecordedRun RunProgramRecorded(const std::string& args, const std::string& name);

}  // namespace testing_support
