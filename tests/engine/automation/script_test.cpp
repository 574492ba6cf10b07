/*
 * Checks automation scripts from text to effect. Parsing gives either a list of commands or an
 * error naming file and line, and a runner then carries the commands out, called once before each
 * engine frame. The tests watch what comes out at the far end: button clicks, pointer events,
 * scroll offsets, log lines and the request to quit. A script normally ends its run by asking the
 * engine to quit, so the loops here also have a frame limit.
 */
#include "engine/automation/script.h"

#include <gtest/gtest.h>

#include "engine/automation/script_runner.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/ui_builder.h"
#include "support/engine_fixture.h"

namespace {

using engine::ParseScript;
using engine::ScriptCommandKind;

TEST(ScriptParse, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
  auto parsed = ParseScript(
      "# a comment\n\nwait 1.5\nwait-until-object [Vexa] GameCore\nclick \"Play Button\"\n"
      "drag -200 10 0.5\ndrag 0 300 1 360 200\nkey Escape\nscreenshot out/lobby.png\n  quit  ",
      "s.txt");
  // ASSERT stops the test here, because the lines below dereference the script.
  ASSERT_TRUE(parsed.script) << parsed.error;
  const auto& c = parsed.script->commands;
  ASSERT_EQ(c.size(), 8u);
  EXPECT_EQ(c[0].kind, ScriptCommandKind::Wait);
  EXPECT_EQ(c[0].seconds, 1.5);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[1].name, "[Vexa] GameCore") << "names are the rest of the line";
  EXPECT_EQ(c[2].name, "Play Button");
  EXPECT_EQ(c[3].delta, glm::vec2(-200, 10));
  // A drag with three numbers has no start point of its own; the five-number form on the next line
  // of the script gives it as the last two.
  EXPECT_FALSE(c[3].from);
  EXPECT_EQ(c[4].from, glm::vec2(360, 200));
  EXPECT_EQ(c[5].name, "escape") << "key names are lower case";
  EXPECT_EQ(c[6].name, "out/lobby.png");
  EXPECT_EQ(c[7].kind, ScriptCommandKind::Quit);
  EXPECT_EQ(c[7].line, 10);
}

TEST(ScriptParse, ABadLineIsNamedWithItsFileAndNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"wait 1\njump 3", "s.txt:2: unknown command 'jump'"},
      {"wait", "s.txt:1: wait needs one number of seconds"},
      {"wait -1", "s.txt:1: wait needs one number of seconds"},
      {"wait 2s", "s.txt:1: wait needs one number of seconds"},
      {"\n\nclick", "s.txt:3: click needs an object name"},
      {"drag 1 2", "s.txt:1: drag needs pixels and seconds"},
      {"drag 1 2 3 4", "s.txt:1: drag needs pixels and seconds"},
      {"key", "s.txt:1: key needs one key name"},
      {"key escpe", "s.txt:1: key: no key is named 'escpe'"},
      {"screenshot", "s.txt:1: screenshot needs a file name"},
      {"quit now", "s.txt:1: quit takes nothing after it"},
      {"mouse 10", "s.txt:1: mouse needs a pixel: mouse X Y"},
      {"mouse 10 twenty", "s.txt:1: mouse needs a pixel: mouse X Y"},
      {"mouse 1 2 3", "s.txt:1: mouse needs a pixel: mouse X Y"},
  };
  for (const auto& c : cases) {
    auto parsed = ParseScript(c.text, "s.txt");
    EXPECT_FALSE(parsed.script) << c.text;
    // Finding the text at position 0 is a prefix test, so a message may go on after the part given
    // in the table.
    EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << parsed.error;
  }
  EXPECT_EQ(engine::LoadScript("/nonexistent/s.txt").error,
            "/nonexistent/s.txt: the script cannot be opened: No such file or directory");
}

// Plays a script against a harness: the runner goes before each frame, as in the host.
class ScriptRun : public testing_support::EngineFixture {
 protected:
  // The text must parse, as the script is moved out of the result. A function that returns a value
  // cannot use ASSERT, so a parse error is reported with EXPECT.
  engine::ScriptRunner Runner(const std::string& text) {
    auto parsed = ParseScript(text, "t.script");
    EXPECT_TRUE(parsed.script) << parsed.error;
    return engine::ScriptRunner(std::move(*parsed.script));
  }
  // Runs until the script asks to quit and returns the number of frames. The limit keeps a script
  // that never quits from hanging the test.
  int Play(engine::ScriptRunner& runner, int maxFrames = 2000) {
    int frames = 0;
    while (!Engine().QuitRequested() && frames < maxFrames) {
      runner.BeforeFrame();
      RunFrame();
      ++frames;
    }
    return frames;
  }
};

TEST_F(ScriptRun, ClicksAButtonByNameOnceItAppears) {
  int clicks = 0;
  auto canvas = engine::UiNode::Canvas("Canvas");
  // The button exists from the start but is inactive, and the wait does not count it as found
  // until frame 30 activates it.
  auto later = canvas.Button("Later", "later", [&] { ++clicks; }).At(0, 300).Active(false);
  engine::Time::SetTimeScale(0.f);  // the script runs on the host clock, not game time
  const int framesUntilShown = 30;  // the button turns up half a second in
  auto runner = Runner("wait-until-object Later\nclick Later\nclick Later\nkey space\nwait 0.25\nquit\n");
  int frame = 0;
  bool sawSpace = false;
  while (!Engine().QuitRequested() && frame < 500) {
    if (++frame == framesUntilShown) later.Active(true);
    runner.BeforeFrame();
    RunFrame();
    // Collected over the frames, because the loop goes on after the one in which the key went
    // down.
    sawSpace = sawSpace || engine::Input::GetKeyDown("space");
  }
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(sawSpace);
  EXPECT_FALSE(runner.Failed());
  EXPECT_TRUE(runner.Finished());
  // At 60 frames a second 0.25 s is 15 frames, on top of the 30 before the button appears.
  EXPECT_GE(frame, framesUntilShown + 15) << "the wait of 0.25 s ran after the clicks";
}

TEST_F(ScriptRun, DragsWithOneFingerThroughTheInputQueue) {
  auto canvas = engine::UiNode::Canvas("Canvas");
  auto list = canvas.ScrollList("List", engine::ScrollLayout::Vertical).Size(400, 600);
  // Twenty panels 100 high are far taller than the 600-high list, so a drag of 250 has room to
  // scroll in full.
  for (int i = 0; i < 20; ++i) list.Content().Panel("Item" + std::to_string(i)).Size(0, 100);
  list.Get<engine::ScrollList>()->Layout();
  std::vector<engine::PointerEvent> seen;
  engine::Input::PointerEvents().Subscribe([&](const engine::PointerEvent& e) { seen.push_back(e); });

  // With no start given the drag begins at (360, 640) and ends 250 higher, at 890. Half a second
  // is 30 frames.
  auto runner = Runner("drag 0 250 0.5\nquit");
  Play(runner);
  ASSERT_GE(seen.size(), 30u) << "one move a frame over half a second";
  EXPECT_EQ(seen.front().phase, engine::PointerPhase::Pressed);
  EXPECT_EQ(seen.front().pointer.position, glm::vec2(360, 640)) << "from the screen's centre";
  EXPECT_EQ(seen.back().phase, engine::PointerPhase::Released);
  EXPECT_EQ(seen.back().pointer.position, glm::vec2(360, 890));
  for (const auto& e : seen) EXPECT_EQ(e.pointer.inputId, engine::ScriptRunner::kPointerId);
  EXPECT_FLOAT_EQ(list.Get<engine::ScrollList>()->ScrollOffset(), 250.f);
}

TEST_F(ScriptRun, MousePressesTheLeftButtonAtAPixelForOneFrame) {
  int clicks = 0;
  auto canvas = engine::UiNode::Canvas("Canvas");
  // Anchors and pivot at zero put the button over pixels 0 to 100 from the bottom left, so (50,
  // 40) hits it and (600, 1000) misses: two presses, one click.
  canvas.Button("Corner", "corner", [&] { ++clicks; })
      .Anchors({0, 0}, {0, 0})
      .Pivot({0, 0})
      .Size(100, 100)
      .At(0, 0);
  // Keeps the frame number beside the event, so that the time between press and release can be
  // measured in frames.
  struct Seen {
    engine::PointerEvent event;
    std::int64_t frame;
  };
  std::vector<Seen> seen;
  engine::Input::PointerEvents().Subscribe([&](const engine::PointerEvent& e) {
    seen.push_back({e, engine::Time::frameCount()});
  });

  // Parsed here and not through Runner, so the command's kind can be checked before the script is
  // moved away.
  auto parsed = ParseScript("mouse 50 40\nmouse 600 1000\nquit", "t.script");
  ASSERT_TRUE(parsed.script) << parsed.error;
  EXPECT_EQ(parsed.script->commands[0].kind, ScriptCommandKind::Mouse);
  engine::ScriptRunner runner(std::move(*parsed.script));
  Play(runner);
  ASSERT_EQ(seen.size(), 4u);
  for (const auto& s : seen) EXPECT_EQ(s.event.pointer.inputId, engine::PointerIds::kLeftMouse);
  EXPECT_EQ(seen[0].event.phase, engine::PointerPhase::Pressed);
  EXPECT_TRUE(seen[0].event.pointer.contact);
  EXPECT_EQ(seen[0].event.pointer.position, glm::vec2(50, 40)) << "pixels from the bottom left";
  EXPECT_EQ(seen[1].event.phase, engine::PointerPhase::Released);
  EXPECT_EQ(seen[1].frame, seen[0].frame + 1) << "held for one whole frame";
  EXPECT_EQ(seen[2].event.pointer.position, glm::vec2(600, 1000));
  EXPECT_EQ(clicks, 1) << "the UI under the pixel takes it as it takes a real mouse";
  EXPECT_FALSE(runner.Failed());
}

TEST_F(ScriptRun, AMissingObjectStopsTheRunWithItsLine) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"wait 0\nclick Nowhere\nquit", "t.script:2: click: no active object named 'Nowhere'"},
      {"click Plain", "t.script:1: click: 'Plain' is not a UI element on a canvas"},
      {"wait-until-object Never", "t.script:1: wait-until-object: no active object named 'Never' after 1 s"},
  };
  for (const auto& c : cases) {
    // The old harness is destroyed first; assigning the new one directly would build it while the
    // old one was still alive.
    harness_.reset();  // each case in its own run
    harness_ = std::make_unique<testing_support::EngineHarness>();
    engine::SceneObject::Create("Plain");
    auto runner = Runner(c.script);
    // One second is about 60 frames, well inside the 200 the loop allows.
    runner.objectTimeoutSeconds = 1.0;
    int frames = 0;
    while (!runner.Failed() && frames++ < 200) {
      runner.BeforeFrame();
      RunFrame();
    }
    EXPECT_TRUE(runner.Failed()) << c.script;
    // A failed script also asks the engine to quit, so a run does not go on without its script.
    EXPECT_TRUE(Engine().QuitRequested());
    EXPECT_TRUE(Log().Contains(c.error)) << c.script;
  }
}

TEST_F(ScriptRun, AScreenshotWithoutARendererIsAnErrorButTheScriptGoesOn) {
  auto runner = Runner("screenshot shot.png\nscreenshot other.png\nquit");
  std::vector<std::string> files;
  Play(runner);
  EXPECT_TRUE(Log().Contains("t.script:1: screenshot needs the renderer, and this run has none"));
  EXPECT_FALSE(runner.Failed());

  // The first script ended by asking to quit, and Play's loop stops on that request, so the second
  // needs a fresh engine.
  harness_.reset();  // a second run
  harness_ = std::make_unique<testing_support::EngineHarness>();
  auto rendered = Runner("screenshot shot.png\nscreenshot other.png\nquit");
  rendered.screenshot = [&](const std::string& file, std::string& error) {
    files.push_back(file);
    error = "disk full";
    return file == "shot.png";
  };
  Play(rendered);
  EXPECT_EQ(files, (std::vector<std::string>{"shot.png", "other.png"}));
  EXPECT_TRUE(Log().Contains("t.script:2: screenshot failed: disk full"));
}

}  // namespace
