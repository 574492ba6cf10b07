// The input recorder and the replay in one engine each: what the input phase delivered, in which
// frame, comes back in the same frames from the file; the wall clock's readings come back in order;
// the reader refuses what it cannot trust with the line and the reason.
#include "engine/input/input_replay.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/input_recorder.h"
#include "engine/platform/application/application.h"
#include "engine/platform/application/date_time.h"
#include "support/engine_fixture.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::PointerPhase;

// One delivered event as the game saw it: frame, what, where.
struct Seen {
  // Compared along with the text, so an event replayed one frame early or late counts as a
  // difference.
  std::int64_t frame;
  std::string what;
  bool operator==(const Seen&) const = default;
};

// Watches what the input phase delivers, frame by frame.
class Watcher {
 public:
  // The handler holds `this`, so a Watcher has to stay at the address where it was built.
  explicit Watcher(engine::Engine& engine) : engine_(engine) {
    engine::Input::PointerEvents().Subscribe([this](const engine::PointerEvent& e) {
      // fmt writes floating-point values in the shortest form that reads back to the same value,
      // so equal text means equal coordinates and times, with no tolerance.
      seen.push_back({engine_.GetTime().frameCount,
                      fmt::format("pointer {} {} {},{} t={}", static_cast<int>(e.phase), e.pointer.inputId,
                                  e.pointer.position.x, e.pointer.position.y, e.time)});
    });
  }
  // Runs `count` frames, noting the keys that went down or up in each.
  void Run(testing_support::EngineHarness& harness, int count) {
    for (int i = 0; i < count; ++i) {
      harness.RunFrame();
      // Keys are polled after the frame while pointer events arrive during it, so within one frame
      // the pointer entries always come before the key entries.
      Keys();
    }
  }
  void Keys() {
    // Only these two keys are watched. The value of GetKey in the text tells a press (true) from a
    // release (false).
    for (const char* key : {"space", "escape"})
      if (engine::Input::GetKeyDown(key) || engine::Input::GetKeyUp(key))
        seen.push_back(
            {engine_.GetTime().frameCount, fmt::format("key {} {}", key, engine::Input::GetKey(key))});
  }
  std::vector<Seen> seen;

 private:
  engine::Engine& engine_;
};

engine::PointerEvent Pointer(PointerPhase phase, int id, float x, float y, double time) {
  engine::PointerEvent e;
  e.phase = phase;
  e.pointer.contact = phase != PointerPhase::Released;
  e.pointer.inputId = id;
  e.pointer.position = {x, y};
  e.time = time;
  return e;
}

TEST(InputReplay, ARecordingPlaysBackTheSameEventsInTheSameFramesAndTheClockReadings) {
  const testing_support::TestFolder folder("vorrin-input");
  const fs::path file = folder / "recording.jsonl";
  std::vector<Seen> recorded;
  std::vector<std::int64_t> clock;
  {
    // The inner block ends the recording engine before the replaying one is built; `recorded` and
    // `clock` live outside it to carry the results over.
    testing_support::EngineHarness harness;
    Watcher watcher(harness.Engine());
    std::string error;
    ASSERT_TRUE(
        engine::InputRecorder::Start(file, {{"seed", 42}, {"screen", {1080, 1920}}, {"dpi", 420.0}}, &error))
        << error;
    // Two frames without input put the press in frame 3 and the drag and release in frame 4, so a
    // replay that ignored frame numbers and delivered at once would be caught.
    watcher.Run(harness, 2);
    engine::Input::InjectPointer(Pointer(PointerPhase::Pressed, 0, 100.25f, 200.5f, 0.05));
    engine::Input::InjectKey("space", true);
    watcher.Run(harness, 1);
    // Values that are hard to keep in a text file: a tiny float, one close to the largest float,
    // and a third, which has no exact decimal form. They must come back unchanged.
    engine::Input::InjectPointer(Pointer(PointerPhase::Dragged, 0, 1e-7f, 3.4e38f, 1.0 / 3.0));
    engine::Input::InjectPointer(Pointer(PointerPhase::Released, 0, 1e-7f, 3.4e38f, 1.0 / 3.0));
    engine::Input::InjectKey("space", false);
    watcher.Run(harness, 3);
    // Read while the recorder is still running, so that both readings go into the file in this
    // order.
    clock.push_back(engine::DateTime::UtcNow().Ticks());
    clock.push_back(engine::DateTime::UtcNow().Ticks());
    // The frame passed here becomes the recording's end frame: 2 + 1 + 3 frames have run, hence
    // the 6 expected below.
    engine::InputRecorder::Stop(harness.Engine().GetTime().frameCount);
    recorded = watcher.seen;
  }
  ASSERT_FALSE(engine::InputRecorder::Active());

  engine::InputRecordingParse parsed = engine::LoadInputRecording(file.string());
  ASSERT_TRUE(parsed.recording) << parsed.error;
  EXPECT_EQ(parsed.recording->seed, 42u);
  EXPECT_EQ(parsed.recording->screen, glm::ivec2(1080, 1920));
  EXPECT_EQ(parsed.recording->endFrame, 6);
  EXPECT_EQ(parsed.recording->clockReadings, clock);

  // A fresh engine counts its frames from the start again, which lets the recorded frame numbers
  // be compared directly.
  testing_support::EngineHarness harness;
  Watcher watcher(harness.Engine());
  // The recording is moved out here, so every check on its contents has to come before this line.
  harness.Engine().AddSystem(std::make_unique<engine::InputReplay>(std::move(*parsed.recording)));
  // No frame has run yet: adding the replay is enough to put the recorded screen size and dpi in
  // force.
  EXPECT_EQ(engine::Input::ScreenSize(), glm::ivec2(1080, 1920));
  EXPECT_EQ(engine::Input::Dpi(), 420.f);
  watcher.Run(harness, 6);
  // Fixes the count first, since two empty lists would also compare equal.
  ASSERT_EQ(recorded.size(), 5u);  // press, key down, drag, release, key up
  EXPECT_EQ(watcher.seen, recorded);
  // Each call uses up one recorded reading, so the order and number of these calls matter.
  EXPECT_EQ(engine::DateTime::UtcNow().Ticks(), clock[0]);
  EXPECT_EQ(engine::DateTime::UtcNow().Ticks(), clock[1]);
  // Past the recorded readings the real clock goes on.
  EXPECT_GE(engine::DateTime::UtcNow().Ticks(), clock[1]);
  // The replay changed settings held by Input itself, so they are set again for the tests that
  // follow.
  engine::Input::SetScreenSize({720, 1280});
  engine::Input::SetDpi(160);
}

TEST(InputReplay, AFocusChangeIsReplayedAsTheWindowReportsIt) {
  auto parsed = engine::ParseInputRecording(
      "{\"format\":\"vorrin-dash-input\",\"version\":1,\"seed\":1}\n{\"frame\":2,\"focus\":false}\n"
      "{\"frame\":4,\"focus\":true}\n",
      "focus.jsonl");
  ASSERT_TRUE(parsed.recording) << parsed.error;
  testing_support::EngineHarness harness;
  std::vector<std::string> changes;
  // `what` is captured by value because it is a parameter of this call, while `changes` and
  // `harness` are captured by reference and must outlive the subscriptions.
  auto watch = [&](const char* what) {
    return [&changes, what, &harness](bool on) {
      changes.push_back(fmt::format("{} {} {}", harness.Engine().GetTime().frameCount, what, on));
    };
  };
  // The application's events outlive the test: the watchers go before `changes` and `harness` do.
  const engine::SubscriptionId focus = engine::Application::FocusChanged().Subscribe(watch("focus"));
  const engine::SubscriptionId pause = engine::Application::PauseChanged().Subscribe(watch("pause"));
  harness.Engine().AddSystem(std::make_unique<engine::InputReplay>(std::move(*parsed.recording)));
  // Five frames go one past the last event, at frame 4, so a repeated or late change would show up
  // too.
  harness.RunFrames(5);
  engine::Application::FocusChanged().Unsubscribe(focus);
  engine::Application::PauseChanged().Unsubscribe(pause);
  // One focus line in the file causes two notifications in the same frame: focus first, then pause
  // with the opposite value.
  EXPECT_THAT(changes,
              testing::ElementsAre("2 focus false", "2 pause true", "4 focus true", "4 pause false"));
}

TEST(InputReplay, TheReaderNamesTheLineAndTheReason) {
  const std::string header = R"({"format":"vorrin-dash-input","version":1,"seed":1})"
                             "\n";
  // The numbers lie just outside their types: 1e39 is beyond the largest float, about 3.4e38, and
  // 4294967296 is 2^32, which would turn into id 0 if cut down to 32 bits.
  struct Case {
    std::string text, error;
  } cases[] = {
      {header + R"({"frame":1,"pointer":"pressed","id":0,"x":1e39,"y":0,"time":0})",
       "r:2: \"x\" must be a finite number, not 1e+39"},
      {header + R"({"frame":1,"pointer":"pressed","id":4294967296,"x":0,"y":0,"time":0})",
       "r:2: \"id\" must be a whole number from -2147483648 to 2147483647, not 4294967296"},
      {header + R"({"frame":0,"key":"a","down":true})",
       "r:2: \"frame\" must be a whole number from 1 to "
       "9223372036854775807, not 0"},
      {header + R"({"frame":1,"jump":true})",
       "r:2: the line is neither an event (\"pointer\", \"key\", \"focus\") nor the \"end\""},
      {header + R"({"frame":5,"end":true})"
                "\n"
                R"({"frame":6,"focus":true})",
       "r:3: nothing may follow the \"end\" line"},
      {header + R"({"frame":7,"focus":true})"
                "\n"
                R"({"frame":5,"end":true})",
       "r:3: the run ends at frame 5, before its last event (frame 7)"},
      {R"({"format":"vorrin-dash-input","version":1,"seed":-1})",
       "r:1: \"seed\" must be a whole number from 0 to "
       "4294967295, not -1"},
      {R"([1,2])", "r:1: the line is a JSON array, not an object"},
  };
  for (const Case& c : cases) {
    auto parsed = engine::ParseInputRecording(c.text, "r");
    EXPECT_FALSE(parsed.recording) << c.text;
    EXPECT_EQ(parsed.error, c.error) << c.text;
  }
  // Blank lines and Windows line ends are read; a recording cut short has no end frame.
  auto parsed = engine::ParseInputRecording(header + "\r\n\n" +
                                                R"({"frame":3,"key":"a","down":true})"
                                                "\r\n",
                                            "r");
  ASSERT_TRUE(parsed.recording) << parsed.error;
  EXPECT_EQ(parsed.recording->events.size(), 1u);
  EXPECT_EQ(parsed.recording->events[0].line, 4);
  EXPECT_FALSE(parsed.recording->endFrame);
}

}  // namespace
