// Input recording and replay with the built program: a scripted headless run recorded with
// --record and played back with --replay (no script) gives the same trace; damaged recordings and
// options that contradict the recording are refused before the game starts.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/program_run.h"
#include "support/replay_recording.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::JsonLines;
using testing_support::RunProgram;
using testing_support::Slurp;

// Plays the built program as a separate process and judges it by its exit code, its stderr text
// and its JSON Lines trace. The tests that need a good recording first make one with
// RunProgramRecorded, check that it worked, and then pass its file to --replay in a second run.
// Recorded and replayed runs get different data folders, data1 and data2, so that saved state from
// the first cannot influence the second. Other tests write or edit a recording by hand to reach
// refusals and a focus change.
const fs::path kSource = VORRIN_SOURCE_DIR;

class Replay : public testing::Test {
 protected:
  // Creates the folder and returns its path already in single quotes, so callers append the result
  // straight to the option string and must not quote it again.
  std::string Dir(const std::string& name) {
    fs::create_directories(work / name);
    return fmt::format("'{}'", (work / name).string());
  }
  // The temporary stream is destroyed at the end of its statement, which flushes and closes the
  // file before a program run reads it. Binary mode keeps the line ends exactly as given, which
  // matters for recordings meant to be cut short.
  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(work / name, std::ios::binary) << text;
    return work / name;
  }

  // Must stay declared above work, because members are initialised in declaration order and work
  // takes its path from this folder.
  testing_support::TestFolder folder_{"vorrin-replay"};
  fs::path work = folder_.Path();
};

TEST_F(Replay, ARecordedScriptedRunReplaysToTheSameTrace) {
  // The same string goes on the command line and is later compared with the "file" field of trace
  // records, so both uses must spell the path identically.
  const std::string script = (kSource / "tests/scenarios/scripts/win_next_level.script").string();
  auto recorded = testing_support::RunProgramRecorded(
      "--headless --frames 20000 --ads instant --data-dir " + Dir("data1") + " --script '" + script +
          "' --trace '" + (work / "recorded.jsonl").string() + "'",
      "win_next_level");
  ASSERT_EQ(recorded.exitCode, 0) << recorded.err << recorded.ReplayNote();
  const auto recording = JsonLines(Slurp(recorded.replayFile));
  // Header, at least one input line and the end line. Stopping here on a shorter file also keeps
  // front() and back() below off an empty vector.
  ASSERT_GE(recording.size(), 3u) << recorded.ReplayNote();
  EXPECT_EQ(recording.front()["version"], 1);
  // The command line gave no --seed, so the header has to name the seed the run used by default.
  EXPECT_EQ(recording.front()["seed"], 1);
  EXPECT_EQ(recording.front()["options"]["ads"], "instant");
  EXPECT_EQ(recording.back()["end"], true);

  // Played back without the script, into a fresh data folder as the recorded run had.
  auto replayed = RunProgram("--replay '" + recorded.replayFile.string() + "' --data-dir " + Dir("data2") +
                             " --trace '" + (work / "replayed.jsonl").string() + "'");
  ASSERT_EQ(replayed.exitCode, 0) << replayed.err << recorded.ReplayNote();

  // Only the records of the script itself may differ: the replay has none.
  auto withoutScript = [&](const fs::path& file) {
    std::vector<nlohmann::json> kept;
    // The contains() test has to come first: on a non-const json object, operator[] with a missing
    // key would insert a null "file" and change the record being kept.
    for (auto& record : JsonLines(Slurp(file)))
      if (!(record.contains("file") && record["file"] == script)) kept.push_back(std::move(record));
    return kept;
  };
  const auto before = withoutScript(work / "recorded.jsonl");
  const auto after = withoutScript(work / "replayed.jsonl");
  // Two nearly empty traces would also compare equal, so this demands enough records for the
  // comparison to mean something.
  ASSERT_GT(before.size(), 50u);
  // The comparison covers the game itself: the replayed input won the level again.
  auto won = [](const std::vector<nlohmann::json>& trace) {
    return std::count_if(trace.begin(), trace.end(), [](const nlohmann::json& r) {
      return r["kind"] == "state" && r["to"] == "PlayLevelWin";
    });
  };
  EXPECT_EQ(won(before), 1);
  EXPECT_EQ(won(after), 1);
  // Walks the common length first, so a divergence is reported with the index and contents of the
  // first differing record. The size check after the loop then catches a trace that is merely a
  // prefix of the other.
  for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i)
    ASSERT_EQ(before[i], after[i]) << "the first difference is record " << i << recorded.ReplayNote();
  EXPECT_EQ(before.size(), after.size()) << recorded.ReplayNote();
}

TEST_F(Replay, DamagedOrForeignRecordingsAreOneLineErrors) {
  const std::string header = R"({"format":"vorrin-dash-input","version":1,"seed":1})";
  struct Case {
    const char* name;
    std::string text;
    std::string error;  // after "vorrin-dash: FILE:"
  } cases[] = {
      {"empty", "", "1: the file is empty; an input recording begins with its header line"},
      {"newer",
       R"({"format":"vorrin-dash-input","version":2,"seed":1})"
       "\n",
       "1: format version 2 is not one this program reads (it reads version 1)"},
      {"foreign",
       R"({"kind":"log","text":"a trace, not a recording"})"
       "\n",
       "1: this is not an input recording (the first line's \"format\" is not \"vorrin-dash-input\")"},
      {"cut",
       header + "\n" +
           R"({"frame":3,"key":"a","down":true})"
           "\n" +
           R"({"frame":4,"pointer":"pre)",
       "3: the line is not JSON (the file is cut short or damaged)"},
      {"backwards",
       header + "\n" +
           R"({"frame":9,"focus":false})"
           "\n" +
           R"({"frame":8,"focus":true})"
           "\n",
       "3: frame 8 comes after frame 9: frames never go back"},
      {"bad_ads",
       R"({"format":"vorrin-dash-input","version":1,"seed":1,"options":{"ads":"often"}})"
       "\n",
       "1: the recorded option \"ads\" must be an ad mode (normal, instant, never, skip), not \"often\""},
  };
  for (const Case& c : cases) {
    const fs::path file = Write(std::string(c.name) + ".jsonl", c.text);
    auto run = RunProgram("--replay '" + file.string() + "' --data-dir " + Dir("data"));
    EXPECT_EQ(run.exitCode, 2) << c.name;
    // Compares the whole of stderr, newline included, so an extra warning or a second error line
    // fails the case just as a wrong message does.
    EXPECT_EQ(run.err, "vorrin-dash: " + file.string() + ":" + c.error + "\n") << c.name;
    EXPECT_EQ(run.out, "") << c.name;
  }
}

TEST_F(Replay, OptionsBesideAReplayMustAgreeWithTheRecording) {
  auto recorded = testing_support::RunProgramRecorded(
      "--headless --frames 30 --seed 5 --ads never --data-dir " + Dir("data1"), "thirty_frames");
  ASSERT_EQ(recorded.exitCode, 0) << recorded.err << recorded.ReplayNote();
  // Shared by all the runs below; each adds its own options to this one recording of 30 frames
  // with seed 5 and ads never.
  const std::string replay = "--replay '" + recorded.replayFile.string() + "' --data-dir " + Dir("data2");

  // The same values, said again, are fine; the run stops where the recorded one did.
  auto same = RunProgram(replay + " --seed 5 --ads never --frames 30");
  EXPECT_EQ(same.exitCode, 0) << same.err;
  EXPECT_THAT(same.err, testing::HasSubstr("vorrin-dash: 30 frames"));

  // Each row contradicts the recording in a single option, so the message can be tied to it:
  // --seed 6 against the recorded 5, for instance. The --autoplay row differs in kind, as it is
  // refused for adding input and not for a mismatched value.
  struct Case {
    std::string options, error;
  } cases[] = {
      {"--seed 6", "--seed 6 conflicts with the recording " + recorded.replayFile.string() +
                       ", which was made with seed 5; leave --seed out"},
      {"--ads instant", "--ads instant conflicts with the recording " + recorded.replayFile.string() +
                            ", which was made with --ads never; leave --ads out"},
      {"--frames 10", "--frames 10 conflicts with the recording " + recorded.replayFile.string() +
                          ", which was made with --frames 30; leave --frames out"},
      {"--autoplay", "--autoplay cannot go with --replay: the recording " + recorded.replayFile.string() +
                         " holds all of the run's input"},
  };
  for (const Case& c : cases) {
    auto run = RunProgram(replay + " " + c.options);
    EXPECT_EQ(run.exitCode, 2) << c.options;
    EXPECT_EQ(run.err, "vorrin-dash: " + c.error + "\n") << c.options;
  }
  auto both = RunProgram("--record x.jsonl " + replay);
  EXPECT_EQ(both.exitCode, 2);
  EXPECT_THAT(both.err, testing::HasSubstr("--record excludes --replay"));
}

}  // namespace

// A window that loses focus during a run: the recording carries the focus change, and the replay
// pauses the run at the same frame and stays paused after focus comes back.
TEST_F(Replay, FocusLostDuringARunPausesItInTheReplay) {
  const fs::path script = Write("play.script",
                                "wait-until-object LobbyPlayButton\nclick LobbyPlayButton\n"
                                "wait-until-object StartTapArea\nclick StartTapArea\nwait 0.2\nquit\n");
  auto recorded = testing_support::RunProgramRecorded(
      "--headless --frames 5000 --data-dir " + Dir("data1") + " --script '" + script.string() + "'",
      "focus_pause");
  ASSERT_EQ(recorded.exitCode, 0) << recorded.err << recorded.ReplayNote();
  auto lines = JsonLines(Slurp(recorded.replayFile));
  // With three lines or more, the one before the end record is an input line and not the header,
  // which the index below relies on.
  ASSERT_GE(lines.size(), 3u);
  ASSERT_TRUE(lines.back().contains("end"));
  // The last line is the end record, so the last input is one before it: index 3 in a file of five
  // lines.
  const int lastInput = lines[lines.size() - 2]["frame"];
  // The tap that starts the run was the last input; the run is under way some frames later.
  lines.pop_back();
  // The old end record was dropped above because the new records lie at later frames; a fresh end
  // record is appended after them.
  std::string text;
  for (const auto& line : lines) text += line.dump() + "\n";
  // With the last input at frame 100, focus goes at 120, returns at 180 and the run ends at 500,
  // which leaves 320 frames in which a wrongly resumed run would show. The doubled braces are
  // fmt's escape for literal ones.
  text += fmt::format(
      "{{\"frame\":{},\"focus\":false}}\n{{\"frame\":{},\"focus\":true}}\n{{\"frame\":{},\"end\":true}}\n",
      lastInput + 20, lastInput + 80, lastInput + 400);
  const fs::path edited = Write("focus.jsonl", text);

  auto replayed = RunProgram("--replay '" + edited.string() + "' --data-dir " + Dir("data2") + " --trace '" +
                             (work / "trace.jsonl").string() + "'");
  ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
  std::vector<std::string> states;
  for (const auto& record : JsonLines(Slurp(work / "trace.jsonl")))
    if (record["kind"] == "state") states.push_back(record["to"]);
  ASSERT_GE(states.size(), 2u);
  // The last two state changes are checked as a pair: the pause must follow active play, and a
  // resume after focus returned would have added another state behind it.
  EXPECT_EQ(states[states.size() - 2], "PlayLevel");
  EXPECT_EQ(states.back(), "PlayLevelPause") << "focus came back, and the run stays paused";
}
