// Routines: every wait, nesting, and stopping with the host.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/routine/routine.h"
#include "support/engine_fixture.h"

namespace {

using engine::Routine;
using testing::ElementsAre;
using testing_support::EngineFixture;

// The tests start coroutine routines on a component of an engine scene and drive frames by hand,
// checking which frame each step runs in. A routine writes to a log or a counter that the test
// owns, reached through a pointer, and the test compares it once the frames have run. StartRoutine
// runs the body up to its first wait before it returns, so the frame reached before that call
// fixes the expected numbers.
class Host : public engine::Component {};

class Routines : public EngineFixture {
 protected:
  Host* MakeHost() { return engine::SceneObject::Create("host")->AddComponent<Host>(); }
  std::vector<std::string> log;
};

std::string Stamp(const char* what) {
  return fmt::format("{}@{}", what, engine::Time::frameCount());
}

// The log is passed by pointer because a coroutine keeps its parameters in its own frame. The
// operation is passed by value, yet completing the test's copy wakes this one, so copies share
// their state.
Routine EveryWait(std::vector<std::string>* log, engine::AsyncOperation op) {
  log->push_back(Stamp("begin"));
  co_await engine::NextFrame();
  log->push_back(Stamp("next frame"));
  // The wait starts in frame 2, at about 0.033 s. With frames of 1/60 s, frame 8 is at 0.133 s,
  // still too early, and frame 9 is at 0.150 s.
  co_await engine::WaitForSeconds(0.11);  // due at 0.143 s: frame 9
  log->push_back(Stamp("seconds"));
  co_await engine::EndOfFrame();
  log->push_back(Stamp("end of frame"));
  co_await engine::WaitForFixedUpdate();
  log->push_back(Stamp("fixed step"));
  co_await op;
  log->push_back(Stamp("request"));
}

TEST_F(Routines, WaitForEachKindInTurn) {
  RunFrame();  // frame 1
  engine::AsyncOperation op;
  MakeHost()->StartRoutine(EveryWait(&log, op));
  RunFrames(12);
  EXPECT_THAT(log, ElementsAre("begin@1", "next frame@2", "seconds@9", "end of frame@9", "fixed step@10"));
  // Frames 2 to 13 have run by now. Completing the operation resumes the routine inside this call,
  // so the last line carries 13 with no further frame.
  op.Complete();
  EXPECT_THAT(log.back(), "request@13");
}

Routine Inner(std::vector<std::string>* log) {
  log->push_back(Stamp("inner begin"));
  co_await engine::Frames(2);
  log->push_back(Stamp("inner end"));
}

Routine Outer(std::vector<std::string>* log) {
  log->push_back(Stamp("outer begin"));
  co_await Inner(log);
  log->push_back(Stamp("outer after inner"));  // the same frame the inner one ends
  co_await engine::NextFrame();
  log->push_back(Stamp("outer end"));
}

TEST_F(Routines, ANestedRoutineRunsToItsEndFirst) {
  auto* host = MakeHost();
  auto handle = host->StartRoutine(Outer(&log));
  EXPECT_TRUE(handle.IsRunning());
  RunFrames(4);
  EXPECT_THAT(log, ElementsAre("outer begin@0", "inner begin@0", "inner end@2", "outer after inner@2",
                               "outer end@3"));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(host->RunningRoutineCount(), 0);
}

// The first tick comes before the first wait, so StartRoutine already counts one and each frame
// adds another: three frames give 4.
Routine Forever(int* ticks) {
  while (true) {
    ++*ticks;
    co_await engine::NextFrame();
  }
}

// PrintTo makes a failing parameter show as its name. The stop function gets both host and handle,
// because each way of stopping uses one or the other.
struct StopCase {
  friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  std::function<void(Host&, const engine::RoutineHandle&)> stop;
  int ticksAfter;  // destruction waits for the end of the frame, so the routine runs once more
};

class StoppingTheHost : public Routines, public testing::WithParamInterface<StopCase> {};

TEST_P(StoppingTheHost, StopsItsRoutines) {
  int ticks = 0;
  auto* host = MakeHost();
  auto handle = host->StartRoutine(Forever(&ticks));
  RunFrames(3);
  EXPECT_EQ(ticks, 4);
  GetParam().stop(*host, handle);
  RunFrames(3);
  EXPECT_EQ(ticks, GetParam().ticksAfter);
  EXPECT_FALSE(handle.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, StoppingTheHost,
    testing::Values(
        StopCase{"StopRoutine", [](Host& h, const engine::RoutineHandle& r) { h.StopRoutine(r); }, 4},
        StopCase{"StopAll", [](Host& h, const engine::RoutineHandle&) { h.StopAllRoutines(); }, 4},
        StopCase{"Disable", [](Host& h, const engine::RoutineHandle&) { h.SetEnabled(false); }, 4},
        StopCase{"Deactivate",
                 [](Host& h, const engine::RoutineHandle&) { h.GetSceneObject().SetActive(false); }, 4},
        StopCase{"Destroy", [](Host& h, const engine::RoutineHandle&) { engine::Destroy(&h); }, 5}),
    [](const auto& info) { return info.param.name; });

// The handle comes as a pointer because it is assigned only after StartRoutine returns, when the
// first step has already run. It is therefore read only after the first wait.
Routine StopsItself(Host* host, engine::RoutineHandle* self, int* steps) {
  ++*steps;
  co_await engine::NextFrame();
  ++*steps;
  host->StopRoutine(*self);  // stopping from inside: it never resumes again
  co_await engine::NextFrame();
  ++*steps;
}

TEST_F(Routines, ARoutineCanStopItself) {
  int steps = 0;
  engine::RoutineHandle self;
  auto* host = MakeHost();
  self = host->StartRoutine(StopsItself(host, &self, &steps));
  RunFrames(4);
  EXPECT_EQ(steps, 2);
}

TEST_F(Routines, AnInactiveHostCannotStartRoutines) {
  int ticks = 0;
  auto* host = MakeHost();
  host->GetSceneObject().SetActive(false);
  // The refused start gives an invalid handle and never enters the body: even the tick before the
  // first wait is missing.
  auto handle = host->StartRoutine(Forever(&ticks));
  EXPECT_FALSE(handle.Valid());
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 1);
}

// Waiting first makes the exception leave the body during a later frame, not inside StartRoutine.
Routine Throws() {
  co_await engine::NextFrame();
  throw std::runtime_error("routine broke");
}

TEST_F(Routines, AFailureEndsTheRoutineWithAnErrorLine) {
  MakeHost()->StartRoutine(Throws());
  RunFrames(2);
  EXPECT_THAT(Log().Texts(engine::LogChannel::Error), ElementsAre(testing::HasSubstr("routine broke")));
}

}  // namespace
