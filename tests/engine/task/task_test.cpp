// Tasks: running at once, waits of every kind, cancellation, failures, keeping their object alive.
#include <algorithm>
#include <functional>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/task/completion_source.h"
#include "engine/task/task.h"
#include "engine/task/waits.h"
#include "support/engine_fixture.h"

namespace {

using engine::CancellationTokenSource;
using engine::DelayKind;
using engine::Phase;
using engine::Task;
using testing_support::EngineFixture;

class Tasks : public EngineFixture {
 protected:
  std::int64_t Frame() const { return engine::Time::frameCount(); }
};

// Has no wait, so the task is already done when the call returns.
Task<int> Answer() {
  co_return 42;
}

// Returns its own wait length, which lets a caller check that results and frame counts belong
// together.
Task<int> AfterFrames(int frames) {
  co_await engine::Frames(frames);
  co_return frames;
}

TEST_F(Tasks, RunAtOnceUpToTheFirstWait) {
  bool before = false, after = false;
  // State goes in through parameters, not captures. Parameters are copied into the coroutine's
  // frame, while captures live in the lambda object, a temporary that is gone before the first
  // resume.
  auto task = [](bool* b, bool* a) -> Task<void> {
    *b = true;
    co_await engine::NextFrame();
    *a = true;
  }(&before, &after);
  EXPECT_TRUE(before);
  EXPECT_FALSE(after);
  EXPECT_FALSE(task.IsDone());
  RunFrame();
  EXPECT_TRUE(after);
  EXPECT_TRUE(task.IsSucceeded());
  auto done = Answer();
  ASSERT_TRUE(done.IsDone());
  EXPECT_EQ(done.Result(), 42);
}

TEST_F(Tasks, AwaitingATaskResumesWithItsResult) {
  std::vector<std::int64_t> frames;
  auto outer = [](std::vector<std::int64_t>* out) -> Task<int> {
    int a = co_await AfterFrames(2);
    out->push_back(engine::Time::frameCount());
    int b = co_await AfterFrames(3);
    out->push_back(engine::Time::frameCount());
    co_return a + b;
  }(&frames);
  // The first wait ends in frame 2 and the second, started there, in frame 5. Exactly five frames
  // are enough because finishing an inner task resumes the outer one in the same frame.
  RunFrames(5);
  ASSERT_TRUE(outer.IsDone());
  EXPECT_EQ(outer.Result(), 5);
  EXPECT_EQ(frames, (std::vector<std::int64_t>{2, 5}));
}

TEST_F(Tasks, ScaledDelaysStopWhileTimeIsFrozenAndRealDelaysDoNot) {
  auto scaled = [](double* at) -> Task<void> {
    co_await engine::Delay(500, DelayKind::Scaled);
    *at = engine::Time::realtimeSinceStartup();
  };
  auto real = [](double* at) -> Task<void> {
    co_await engine::Delay(500, DelayKind::Real);
    *at = engine::Time::realtimeSinceStartup();
  };
  double scaledAt = -1, realAt = -1;
  auto t1 = scaled(&scaledAt);
  auto t2 = real(&realAt);
  // Set before any frame runs, so the scaled delay makes no progress during the first second,
  // while the real one ends at 0.5.
  engine::Time::SetTimeScale(0.f);
  RunSeconds(1.0);
  EXPECT_LT(scaledAt, 0);
  EXPECT_NEAR(realAt, 0.5, 1 / 60. + 1e-9);
  engine::Time::SetTimeScale(1.f);
  RunSeconds(0.6);
  // One frozen second plus the full 0.5 s of delay. A wait can only end on a frame, hence the
  // tolerance of one frame at 60 Hz.
  EXPECT_NEAR(scaledAt, 1.5, 1 / 60. + 1e-9);
}

TEST_F(Tasks, FrameWaitsCountFramesInTheirPhase) {
  // Starts the wait at a frame other than 0, so the test tells a relative count from an absolute
  // one: 3 + 5 = 8, and after four more frames, at 7, nothing has happened.
  RunFrames(3);
  std::int64_t resumedAt = -1;
  Phase resumedIn = Phase::Early;
  auto t = [](std::int64_t* at, Phase* in) -> Task<void> {
    co_await engine::Frames(5, Phase::Late);
    *at = engine::Time::frameCount();
    *in = engine::Engine::Current().CurrentPhase();
  }(&resumedAt, &resumedIn);
  RunFrames(4);
  EXPECT_EQ(resumedAt, -1);
  RunFrame();
  EXPECT_EQ(resumedAt, 8);
  EXPECT_EQ(resumedIn, Phase::Late);
}

TEST_F(Tasks, WaitUntilChecksEachFrameAndIsImmediateWhenAlreadyTrue) {
  bool flag = false;
  std::int64_t at = -1;
  auto t = [](bool* f, std::int64_t* a) -> Task<void> {
    auto set = [f] { return *f; };
    co_await engine::WaitUntil(std::move(set));
    *a = engine::Time::frameCount();
  }(&flag, &at);
  RunFrames(3);
  EXPECT_EQ(at, -1);
  // Changing the flag does not resume anything by itself; the condition is next checked in frame
  // 4.
  flag = true;
  RunFrame();
  EXPECT_EQ(at, 4);
  // Reset so that the 4 seen below must come from the second task. The frame count is still 4,
  // because a condition that already holds does not suspend.
  at = -1;
  auto immediate = [](bool* f, std::int64_t* a) -> Task<void> {
    auto set = [f] { return *f; };
    co_await engine::WaitUntil(std::move(set));
    *a = engine::Time::frameCount();
  }(&flag, &at);
  EXPECT_EQ(at, 4);  // no frame ran
}

TEST_F(Tasks, CancellationResumesTheWaitWithOperationCanceled) {
  CancellationTokenSource source;
  bool cancelled = false;
  auto t = [](engine::CancellationToken token, bool* c) -> Task<void> {
    try {
      // Ten seconds, far beyond the two frames run, so only the cancellation can end this wait.
      co_await engine::Delay(10000, DelayKind::Scaled, Phase::Update, token);
    } catch (const engine::OperationCanceled&) {
      *c = true;
      // Passing the exception on is what marks the task as cancelled. If it were swallowed here,
      // the coroutine would end normally.
      throw;
    }
  }(source.Token(), &cancelled);
  RunFrames(2);
  source.Cancel();
  EXPECT_TRUE(cancelled);  // inside Cancel, not a frame later
  EXPECT_TRUE(t.IsCanceled());
  EXPECT_FALSE(t.IsFaulted());
  // A token cancelled before the wait starts cancels it at once; a cancelled task is no failure.
  auto late = [](engine::CancellationToken token) -> Task<void> {
    co_await engine::NextFrame(Phase::Update, token);
  }(source.Token());
  EXPECT_TRUE(late.IsCanceled());
  late.Forget();
  // Gives a wrongly reported failure a frame in which to reach the log before the count is
  // checked.
  RunFrame();
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 0);
}

TEST_F(Tasks, UnobservedFailuresGoToTheHandlerOnceAndAwaitedOnesDoNot) {
  std::vector<std::string> reported;
  engine::SetUnobservedFailureHandler([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      reported.push_back(x.what());
    }
  });
  // Waits a frame before throwing, so the failure comes after the tasks below were forgotten,
  // dropped or handed over.
  auto failing = [](const char* what) -> Task<int> {
    co_await engine::NextFrame();
    throw std::runtime_error(what);
  };
  failing("forgotten").Forget();
  { auto dropped = failing("dropped"); }
  // Takes the inner task by value, so the coroutine's frame owns it until the await has picked up
  // the exception.
  auto awaited = [](Task<int> inner, bool* caught) -> Task<void> {
    try {
      co_await std::move(inner);
    } catch (const std::runtime_error&) {
      *caught = true;
    }
  };
  bool caught = false;
  awaited(failing("awaited"), &caught).Forget();
  auto kept = failing("kept and read");
  RunFrame();
  EXPECT_TRUE(caught);
  EXPECT_TRUE(kept.IsFaulted());
  // Result() rethrows the stored exception, so a kept task hands its failure to whoever reads it.
  EXPECT_THROW(kept.Result(), std::runtime_error);
  // The full list is compared, which also proves that the awaited and the kept failure were not
  // reported and that no failure came twice.
  EXPECT_THAT(reported, testing::UnorderedElementsAre("forgotten", "dropped"));
  // An empty handler brings back the default one. It also drops the lambda that refers to the
  // local list above, which must not be called after this test returns.
  engine::SetUnobservedFailureHandler({});
  // The default handler writes to the error channel.
  failing("default").Forget();
  RunFrame();
  EXPECT_THAT(Log().Texts(engine::LogChannel::Error), testing::Contains(testing::HasSubstr("default")));
}

TEST_F(Tasks, CompletionSourceFinishesItsTaskInsideTheCall) {
  engine::CompletionSource<int> source;
  int got = 0;
  auto t = [](Task<int> inner, int* out) -> Task<void> { *out = co_await std::move(inner); }(source.GetTask(),
                                                                                             &got);
  RunFrames(2);
  EXPECT_EQ(got, 0);
  // The waiting coroutine is resumed before this call returns, so code that sets a result must be
  // ready for the waiter's code to run inside it. A second result is refused with false and
  // changes nothing.
  EXPECT_TRUE(source.TrySetResult(7));
  EXPECT_EQ(got, 7);
  EXPECT_FALSE(source.TrySetResult(8));
  engine::CompletionSource<void> failing;
  auto f = failing.GetTask();
  failing.TrySetException(std::make_exception_ptr(std::runtime_error("no")));
  EXPECT_TRUE(f.IsFaulted());
  f.Error();
}

class Holder : public engine::Component {
 public:
  bool* sawDestroyed = nullptr;
  // A member coroutine reaches its members through `this`, a plain pointer that does not by itself
  // keep the object in memory. The write after the wait therefore depends on the task holding the
  // component.
  Task<void> WaitThenLook() {
    co_await engine::Frames(3);
    *sawDestroyed = IsDestroyed();  // member access after the object is gone: memory is still ours
    co_return;
  }
};

TEST_F(Tasks, AMemberTaskKeepsItsComponentAliveAfterDestruction) {
  bool sawDestroyed = false;
  auto* o = engine::SceneObject::Create("holder");
  auto* h = o->AddComponent<Holder>();
  h->sawDestroyed = &sawDestroyed;
  // The reference tells two states apart: as a bool it is false once the object is destroyed,
  // while Get() still gives the pointer until the memory is released.
  engine::Ref<Holder> ref = h;
  h->WaitThenLook().Forget();
  engine::Destroy(o);
  RunFrame();
  EXPECT_FALSE(ref);              // destroyed...
  EXPECT_NE(ref.Get(), nullptr);  // ...but its memory is held by the task
  // With the frame above this makes four, one more than the task's wait of three.
  RunFrames(3);
  EXPECT_TRUE(sawDestroyed);
  EXPECT_EQ(ref.Get(), nullptr);  // released when the task ended
}

// A value that counts its constructions and destructions, carried in a callback's captures.
struct Counted {
  // `fewest` is the lowest number of live objects ever seen. It starts at 0, so it changes only if
  // destructions overtake constructions.
  static inline int made = 0, destroyed = 0, fewest = 0;
  Counted() { ++made; }
  Counted(const Counted&) { ++made; }
  // A move counts as a construction because the object moved from is still destroyed later.
  Counted(Counted&&) noexcept { ++made; }
  Counted& operator=(const Counted&) = default;
  ~Counted() {
    ++destroyed;
    // With 2 made and 3 destroyed this records -1, and the value stays even if later constructions
    // even out the totals.
    fewest = std::min(fewest, made - destroyed);
  }
  static void Reset() { made = destroyed = fewest = 0; }
};

// A service that takes a callback into an awaited request, as the advertisement controller does:
// it answers at once, after some frames, or never (the callback is dropped with the request).
class Answering : public engine::Component {
 public:
  std::function<void(bool)> stored;
  // The callback is taken by value and so lives in the coroutine's frame. On the refused path it
  // is destroyed with that frame without being called.
  Task<void> Request(std::function<void(bool)> doAfter, int answerAfterFrames) {
    if (answerAfterFrames == 0) {
      doAfter(true);
      co_return;
    }
    if (answerAfterFrames < 0) co_return;  // refused: never answered
    stored = std::move(doAfter);
    co_await engine::Frames(answerAfterFrames);
    // Emptied before the call, so a callback that leads to a new request would not have its stored
    // successor wiped afterwards.
    std::function<void(bool)> answer = std::exchange(stored, nullptr);
    answer(true);
  }
};

class Asking : public engine::Component {
 public:
  int answers = 0;
  // The form the game uses: the callback is a named local, moved into the awaited call.
  Task<void> Ask(Answering* service, int answerAfterFrames) {
    engine::Ref<Asking> self(this);
    // Counted sits in the capture, so each copy or move of the lambda is counted. The reference is
    // tested before use, so an answer that comes after the component is destroyed does nothing.
    std::function<void(bool)> doAfter = [self, counted = Counted()](bool) {
      if (self) ++self->answers;
    };
    co_await service->Request(std::move(doAfter), answerAfterFrames);
  }
};

TEST_F(Tasks, ACallbackMovedIntoAnAwaitedCallIsDestroyedAsOftenAsItIsMade) {
  for (const int answerAfter : {0, 2, -1}) {
    SCOPED_TRACE(testing::Message() << "answered after " << answerAfter << " frames");
    // The counters are static and would otherwise carry over from the previous way of answering.
    Counted::Reset();
    auto* o = engine::SceneObject::Create("asking");
    auto* asking = o->AddComponent<Asking>();
    auto* service = o->AddComponent<Answering>();
    engine::Ref<Asking> ref = asking;
    // Twice in a row, as two continues in one session: an extra destruction of the captured
    // reference would give back a weak count it never took.
    for (int request = 0; request < 2; ++request) {
      auto task = asking->Ask(service, answerAfter);
      // Longer than the longest wait of 2 frames, so the request is finished in all three cases.
      RunFrames(3);
      EXPECT_TRUE(task.IsSucceeded());
    }
    EXPECT_EQ(asking->answers, answerAfter < 0 ? 0 : 2);
    // Guards the next check, which would also hold as 0 == 0 if the capture were never built.
    EXPECT_GT(Counted::made, 0);
    EXPECT_EQ(Counted::destroyed, Counted::made) << "every copy of the capture is destroyed once";
    EXPECT_EQ(Counted::fewest, 0) << "never more destructions than constructions";
    engine::Destroy(o);
    RunFrame();
    EXPECT_FALSE(ref);
  }
}

TEST_F(Tasks, WaitsAtShutdownUnwindWithoutFailures) {
  bool unwound = false;
  auto t = [](bool* u) -> Task<void> {
    // Its destructor runs when the coroutine's locals are destroyed, which shows that the waiting
    // frame was really torn down.
    struct Flag {
      bool* f;
      ~Flag() { *f = true; }
    } flag{u};
    co_await engine::Delay(1e9);
  }(&unwound);
  t.Forget();
  // Called within the test while `unwound` still exists; a teardown after the test body would
  // write through a dangling pointer.
  Engine().Shutdown();
  EXPECT_TRUE(unwound);
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 0);
}

}  // namespace
