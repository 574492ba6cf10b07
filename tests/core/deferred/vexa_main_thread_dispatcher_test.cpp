// The main-thread dispatcher: producers on several threads, work enqueued by work, null and failing
// actions, the awaitable form, and the older static entry point.
#include "core/deferred/vexa_main_thread_dispatcher_play_mode.h"

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/boot/static_state.h"
#include "core/deferred/qo_main_thread_dispatcher.h"
#include "engine/engine.h"
#include "engine/task/task.h"
#include "support/core_fixture.h"

namespace {

using Dispatcher = VexaMainThreadDispatcherPlayMode;
using testing::ElementsAre;

class DispatcherTest : public testing_support::CoreFixture {
 protected:
  DispatcherTest() { Dispatcher::Instance(); }
  std::int64_t Frame() const { return engine::Time::frameCount(); }
  std::vector<std::string> log;
};

TEST_F(DispatcherTest, ActionsFromSeveralThreadsRunOnceEachOnTheMainThreadInTheirOrder) {
  constexpr int kProducers = 4;
  constexpr int kPerProducer = 2000;
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::vector<int>> seen(kProducers);
  int offMainThread = 0;
  std::atomic<int> started{0};

  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&, p] {
      started.fetch_add(1);
      for (int i = 0; i < kPerProducer; ++i) {
        auto action = [&, p, i] {
          if (std::this_thread::get_id() != mainThread) ++offMainThread;
          seen[static_cast<std::size_t>(p)].push_back(i);
        };
        if (i % 2 == 0)
          Dispatcher::Enqueue(action);
        else
          QoMainThreadDispatcher::Enqueue(action);
      }
    });
  }
  // Frames run while the producers are still appending.
  auto total = [&] {
    std::size_t n = 0;
    for (const auto& s : seen) n += s.size();
    return n;
  };
  bool done =
      RunUntil([&] { return started.load() == kProducers && total() == kProducers * kPerProducer; }, 100000);
  for (auto& t : producers) t.join();
  RunFrame();

  EXPECT_TRUE(done);
  EXPECT_EQ(offMainThread, 0);
  for (const auto& s : seen) {
    ASSERT_EQ(s.size(), static_cast<std::size_t>(kPerProducer)) << "each action exactly once";
    EXPECT_TRUE(std::is_sorted(s.begin(), s.end())) << "in the order the producer appended them";
  }
  EXPECT_EQ(Dispatcher::PendingCount(), 0u);
}

TEST_F(DispatcherTest, WorkEnqueuedByAnActionRunsInTheSameFrameAndNullActionsAreSkipped) {
  std::int64_t outer = 0, inner = 0;
  Dispatcher::Enqueue(Dispatcher::Action{});
  Dispatcher::Enqueue([&] {
    outer = Frame();
    Dispatcher::Enqueue([&] { inner = Frame(); });
  });
  Dispatcher::Enqueue(nullptr);
  RunFrame();
  EXPECT_NE(outer, 0);
  EXPECT_EQ(inner, outer);
  EXPECT_EQ(Dispatcher::PendingCount(), 0u);
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 0);
}

TEST_F(DispatcherTest, AFailingActionReleasesTheLockIsReportedAndTheRestRunNextFrame) {
  Dispatcher::Enqueue([&] { log.push_back("before@" + std::to_string(Frame())); });
  Dispatcher::Enqueue([] { throw std::runtime_error("callback from the store failed"); });
  Dispatcher::Enqueue([&] { log.push_back("after@" + std::to_string(Frame())); });
  RunFrame();
  const auto first = Frame();
  EXPECT_THAT(log, ElementsAre("before@" + std::to_string(first)));
  auto errors = Log().Texts(engine::LogChannel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], testing::HasSubstr("callback from the store failed"));

  // Another thread can take the lock again (a lock left held would make this time out).
  auto producer =
      std::async(std::launch::async, [&] { Dispatcher::Enqueue([&] { log.push_back("late"); }); });
  ASSERT_EQ(producer.wait_for(std::chrono::seconds(5)), std::future_status::ready);

  RunFrame();
  EXPECT_THAT(log,
              ElementsAre("before@" + std::to_string(first), "after@" + std::to_string(first + 1), "late"));
}

engine::Task<void> AwaitDispatched(std::vector<std::string>* log, engine::Task<void> work) {
  try {
    co_await std::move(work);
    log->push_back("done@" + std::to_string(engine::Time::frameCount()));
  } catch (const std::exception& e) {
    log->push_back(std::string("failed: ") + e.what() + "@" + std::to_string(engine::Time::frameCount()));
  }
}

TEST_F(DispatcherTest, EnqueueAsyncCompletesInTheFrameTheActionRanAndCarriesItsFailure) {
  std::int64_t ranIn = 0;
  auto waiter = AwaitDispatched(&log, Dispatcher::EnqueueAsync([&] { ranIn = Frame(); }));
  auto failing =
      AwaitDispatched(&log, Dispatcher::EnqueueAsync([] { throw std::runtime_error("no network"); }));
  EXPECT_TRUE(log.empty()) << "the action runs in a later frame";
  RunFrame();
  ASSERT_NE(ranIn, 0);
  EXPECT_THAT(log,
              ElementsAre("done@" + std::to_string(ranIn), "failed: no network@" + std::to_string(ranIn)));
  EXPECT_TRUE(waiter.IsSucceeded());
  EXPECT_TRUE(failing.IsSucceeded()) << "the awaiter caught the failure";

  auto direct = Dispatcher::EnqueueAsync([] { throw std::runtime_error("bad"); });
  RunFrame();
  EXPECT_TRUE(direct.IsFaulted());
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 0) << "the failure went to the task, not the engine";
}

engine::Routine Counting(std::vector<std::string>* log) {
  log->push_back("routine@" + std::to_string(engine::Time::frameCount()));
  co_await engine::NextFrame();
  log->push_back("routine@" + std::to_string(engine::Time::frameCount()));
}

TEST_F(DispatcherTest, AnEnqueuedRoutineRunsOnTheDispatcher) {
  std::thread([&] { Dispatcher::Enqueue(Counting(&log)); }).join();
  RunFrame();
  const auto first = Frame();
  EXPECT_EQ(Dispatcher::Instance()->RunningRoutineCount(), 1);
  RunFrame();
  EXPECT_THAT(log, ElementsAre("routine@" + std::to_string(first), "routine@" + std::to_string(first + 1)));
}

TEST_F(DispatcherTest, AResetDropsQueuedWorkSoItCannotLeakIntoTheNextRun) {
  bool ran = false;
  QoMainThreadDispatcher::Initialize();
  QoMainThreadDispatcher::Enqueue([&] { ran = true; });
  EXPECT_EQ(Dispatcher::PendingCount(), 1u);
  vexa_detail::ResetAllStatics();
  EXPECT_EQ(Dispatcher::PendingCount(), 0u);
  Dispatcher::Instance();
  RunFrames(2);
  EXPECT_FALSE(ran);
}

// Resumed on the main thread by the dispatched work, though started (and dropped) on a worker.
engine::Task<void> AwaitOnWorker(engine::Task<void> work, std::atomic<int>* resumed, std::atomic<int>* failed,
                                 std::thread::id mainThread, std::atomic<int>* offMainThread) {
  try {
    co_await std::move(work);
  } catch (const std::runtime_error&) {
    failed->fetch_add(1);
  }
  if (std::this_thread::get_id() != mainThread) offMainThread->fetch_add(1);
  resumed->fetch_add(1);
}

// Eight producers hand work over with EnqueueAsync and let go of the task in every way there is:
// dropped at once, forgotten, awaited by a coroutine of the worker's own. The main thread finishes
// the tasks meanwhile. Run under the thread sanitizer (./scripts/test --tsan) this shows the task's
// hand-over free of data races; here it shows every action runs once and every awaiter resumes.
TEST_F(DispatcherTest, EnqueueAsyncTasksMayBeDroppedForgottenOrAwaitedOnAnyThread) {
  constexpr int kProducers = 8;
  constexpr int kPerProducer = 300;
  const auto mainThread = std::this_thread::get_id();
  std::atomic<int> ran{0}, resumed{0}, failed{0}, offMainThread{0}, awaited{0}, finishedProducers{0};

  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&, p] {
      for (int i = 0; i < kPerProducer; ++i) {
        const bool fails = i % 7 == 3;
        auto action = [&ran, fails] {
          ran.fetch_add(1);
          if (fails) throw std::runtime_error("no network");
        };
        auto awaitOnWorker = [&] {
          awaited.fetch_add(1);
          return AwaitOnWorker(Dispatcher::EnqueueAsync(action), &resumed, &failed, mainThread,
                               &offMainThread);
        };
        // A failing action's task is always awaited: dropped, its failure would be reported as
        // unobserved, and that report may come from this thread.
        const int way = fails ? 2 : (p + i) % 3;
        if (way == 0) {
          (void)Dispatcher::EnqueueAsync(action);  // dropped at once
        } else if (way == 1) {
          Dispatcher::EnqueueAsync(action).Forget();
        } else {
          engine::Task<void> waiting = awaitOnWorker();
          std::this_thread::yield();
          if (i % 2 == 0) waiting.Forget();
          // else dropped here, perhaps while the main thread finishes it
        }
      }
      finishedProducers.fetch_add(1);
    });
  }
  // Frames run while the producers work; a loaded machine may take a while (wall-clock bound).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool done = false;
  while (!done && std::chrono::steady_clock::now() < deadline) {
    RunFrame();
    done = finishedProducers.load() == kProducers && ran.load() == kProducers * kPerProducer &&
           resumed.load() == awaited.load();
  }
  for (auto& t : producers) t.join();
  RunFrames(2);

  EXPECT_TRUE(done) << ran.load() << " ran, " << resumed.load() << " of " << awaited.load() << " resumed";
  EXPECT_EQ(ran.load(), kProducers * kPerProducer);
  EXPECT_EQ(resumed.load(), awaited.load());
  EXPECT_GT(failed.load(), 0);
  // An awaiter goes on on the main thread when the task finishes there after it began to wait,
  // and at once on its own thread when the task had already finished.
  EXPECT_LE(offMainThread.load(), awaited.load());
  EXPECT_EQ(Dispatcher::PendingCount(), 0u);
}

}  // namespace
