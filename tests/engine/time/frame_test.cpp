// The frame: the order of its phases, fixed steps and the time values code sees.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/trace.h"
#include "engine/engine.h"
#include "engine/task/task.h"
#include "engine/task/waits.h"
#include "engine/time/frame_timer.h"
#include "support/engine_fixture.h"
#include "support/probe.h"
#include "support/test_folder.h"

namespace {

using engine::FrameTimer;
using engine::Phase;
using testing::ElementsAre;
using testing_support::EngineFixture;

struct TimerCase {
  // Found by GoogleTest when it prints a parameter, so a failure shows the case's name instead of
  // raw bytes.
  friend void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  std::vector<double> deltas;
  double timeScale;
  // One entry for each delta, in the same order.
  std::vector<int> expectedSteps;
};

class FrameTimerCases : public testing::TestWithParam<TimerCase> {};

TEST_P(FrameTimerCases, OwesTheRightFixedSteps) {
  // One timer serves all deltas of a case, since the time left over from one frame counts towards
  // the next.
  FrameTimer timer;
  std::vector<int> steps;
  for (double d : GetParam().deltas) steps.push_back(timer.Advance(d, GetParam().timeScale).fixedSteps);
  EXPECT_EQ(steps, GetParam().expectedSteps);
}

// The expected counts follow from a step of 0.02 s. At 60 Hz the first frame brings 0.0167 s, too
// little for a step; the second makes 0.0333 s, which pays for one and leaves 0.0133 s. Six frames
// add up to 0.1 s, or five steps. At double speed 0.02 s counts as 0.04 s, hence two.
INSTANTIATE_TEST_SUITE_P(Cases, FrameTimerCases,
                         testing::Values(TimerCase{"SixtyHertz",
                                                   {1 / 60., 1 / 60., 1 / 60., 1 / 60., 1 / 60., 1 / 60.},
                                                   1,
                                                   {0, 1, 1, 1, 1, 1}},
                                         TimerCase{"ExactlyOneStep", {0.02, 0.02, 0.02}, 1, {1, 1, 1}},
                                         TimerCase{"FrozenTime", {0.1, 0.1, 0.1}, 0, {0, 0, 0}},
                                         TimerCase{"DoubleSpeed", {0.02, 0.02}, 2, {2, 2}},
                                         // A two-second hitch owes only 0.333 s: 16 steps, not 100.
                                         TimerCase{"HitchIsClamped", {2.0}, 1, {16}}),
                         [](const auto& info) { return info.param.name; });

class Frame : public EngineFixture {};

class PhaseRecorder : public engine::Component {
 public:
  // Must be set before the next frame runs, as the callbacks write through it without a check.
  // Setting it right after AddComponent is early enough, because OnStart waits for the frame.
  std::vector<std::string>* out = nullptr;

 protected:
  void OnStart() override { out->push_back("start"); }
  void OnFixedUpdate() override { out->push_back("fixed"); }
  void OnUpdate() override { out->push_back("update"); }
  void OnLateUpdate() override { out->push_back("late"); }
};

// The label is taken by value because the coroutine uses it after the call has returned. The list
// is only pointed to and must outlive the wait.
engine::Task<void> WaitIn(Phase phase, std::string label, std::vector<std::string>* out) {
  co_await engine::NextFrame(phase);
  out->push_back(label);
}

TEST_F(Frame, PhasesRunInOrder) {
  std::vector<std::string> order;
  RunFrame();  // frame 1: the next frame owes one fixed step
  auto* o = engine::SceneObject::Create("o");
  o->AddComponent<PhaseRecorder>()->out = &order;
  // The waits are started in the reverse of the order expected below, so the result can only come
  // from the phases and not from who waited first.
  WaitIn(Phase::EndOfFrame, "end-of-frame task", &order).Forget();
  WaitIn(Phase::Late, "late task", &order).Forget();
  WaitIn(Phase::Update, "update task", &order).Forget();
  WaitIn(Phase::Fixed, "fixed task", &order).Forget();
  WaitIn(Phase::Early, "early task", &order).Forget();
  engine::Scenes::Loaded().Subscribe(
      [&](engine::Scene, engine::LoadMode) { order.push_back("scene loaded"); });
  Engine().RegisterScene("Extra", 1, [](engine::Scene) {});
  // The load finishes within the next frame, which places the scene notification among the phases.
  engine::Scenes::LoadAsync("Extra");
  RunFrame();
  // Within a phase the components run first and the tasks waiting for it after them. OnStart comes
  // before the fixed step, so a component is started before its first update of either kind.
  EXPECT_THAT(order, ElementsAre("early task", "scene loaded", "start", "fixed", "fixed task", "update",
                                 "update task", "late", "late task", "end-of-frame task"));
}

TEST_F(Frame, NoFixedStepsWhileTimeIsFrozen) {
  // No event list is passed; this test reads only the probe's counters.
  auto* probe = engine::SceneObject::Create("o")->AddComponent<testing_support::Probe>(nullptr);
  probe->recordUpdates = false;
  RunSeconds(1.0);
  // One second holds 50 steps of 0.02 s. The frozen second adds none, while its 60 frames still
  // bring the updates to 120.
  EXPECT_EQ(probe->fixedUpdates, 50);
  engine::Time::SetTimeScale(0.f);
  RunSeconds(1.0);
  EXPECT_EQ(probe->fixedUpdates, 50);
  EXPECT_EQ(probe->updates, 120);  // frames go on
  EXPECT_NEAR(engine::Time::time(), 1.0, 1e-6);
  EXPECT_NEAR(engine::Time::unscaledTime(), 2.0, 1e-6);
}

TEST_F(Frame, TimeValuesFollowTheClock) {
  RunFrames(30);
  EXPECT_EQ(engine::Time::frameCount(), 30);
  EXPECT_NEAR(engine::Time::time(), 0.5, 1e-6);
  EXPECT_NEAR(engine::Time::deltaTime(), 1 / 60., 1e-6);
  EXPECT_NEAR(engine::Time::smoothDeltaTime(), 1 / 60., 1e-6);
  engine::Time::SetTimeScale(0.5f);
  RunFrame();
  // Half speed halves the 1/60 s frame to 1/120 s in scaled time; the unscaled delta stays as it
  // was.
  EXPECT_NEAR(engine::Time::deltaTime(), 1 / 120., 1e-6);
  EXPECT_NEAR(engine::Time::unscaledDeltaTime(), 1 / 60., 1e-6);
}

TEST_F(Frame, EveryTimeScaleOrderIsTraced) {
  const testing_support::TestFolder folder("vorrin-trace");
  const std::filesystem::path tracePath = folder / "trace.jsonl";
  ASSERT_TRUE(engine::Trace::Open(tracePath.string()));
  engine::Time::SetTimeScale(0.f);
  // Separates the first two orders by one frame, which the check on their frame numbers relies on.
  RunFrame();
  engine::Time::SetTimeScale(0.f);  // a repeat is an order too
  engine::Time::SetTimeScale(1.f);
  engine::Time::SetTimeScale(-2.f);  // clamped: the trace shows what was applied
  // Closed before reading, so the file holds all the entries.
  engine::Trace::Close();
  std::vector<nlohmann::json> orders;
  std::ifstream in(tracePath);
  for (std::string line; std::getline(in, line);) {
    nlohmann::json entry = nlohmann::json::parse(line);
    // The trace has one JSON object per line and may hold other kinds of entries, which are passed
    // over.
    if (entry["kind"] == "timescale") orders.push_back(entry);
  }
  // Stops here if an order is missing, before the list is indexed. The repeated 0 makes it four
  // instead of three.
  ASSERT_EQ(orders.size(), 4u);
  EXPECT_EQ(orders[0]["value"], 0.0);
  EXPECT_EQ(orders[1]["value"], 0.0);
  EXPECT_EQ(orders[2]["value"], 1.0);
  // The order for -2 is recorded as 0, the value that took effect, and time is left frozen.
  EXPECT_EQ(orders[3]["value"], 0.0);
  EXPECT_EQ(orders[1]["frame"].get<int>(), orders[0]["frame"].get<int>() + 1);
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
}

}  // namespace
