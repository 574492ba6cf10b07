// Deferred work: the facade's waits, the host created on demand, the one-after-another queue and
// the background resource loader.
#include "core/deferred/vexa_coroutine.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/deferred/vexa_async_loader.h"
#include "core/deferred/vexa_coroutine_queue.h"
#include "core/deferred/vexa_coroutines.h"
#include "engine/engine.h"
#include "engine/render/texture2d.h"
#include "engine/resources/resources.h"
#include "support/core_fixture.h"
#include "support/probe.h"
#include "support/test_folder.h"

namespace {

using engine::Routine;
using testing::ElementsAre;

class DeferredWorkTest : public testing_support::CoreFixture {
 protected:
  std::int64_t Frame() const { return engine::Time::frameCount(); }
  std::vector<std::string> log;
};

TEST_F(DeferredWorkTest, WaitForSecondsRandomWithEqualEndsRunsAfterExactlyThatTime) {
  RunFrame();
  const float start = engine::Time::time();
  // A negative value means the callback has not run yet.
  float ranAt = -1;
  VexaCoroutine::WaitForSecondsRandom(2, 2, [&] { ranAt = engine::Time::time(); });
  // 1.95 s stops just short of the wait and the next 0.1 s carries it past 2 s, so the two checks
  // enclose the moment.
  RunSeconds(1.95);
  EXPECT_LT(ranAt, 0);
  RunSeconds(0.1);
  ASSERT_GE(ranAt, 0);
  EXPECT_GE(ranAt - start, 2.0f - 1e-4f);
  EXPECT_LT(ranAt - start, 2.0f + 1.0f / 60 + 1e-3f) << "in the first frame at or past 2 s";
}

// The delay is random, so twenty draws are checked against the range and not against a value.
TEST_F(DeferredWorkTest, WaitForSecondsRandomStaysWithinBothEnds) {
  std::vector<float> delays;
  for (int i = 0; i < 20; ++i) {
    const float start = engine::Time::time();
    bool ran = false;
    VexaCoroutine::WaitForSecondsRandom(0.1f, 0.3f, [&] { ran = true; });
    RunUntil([&] { return ran; }, 60);
    delays.push_back(engine::Time::time() - start);
  }
  for (float d : delays) {
    EXPECT_GE(d, 0.1f - 1e-4f);
    // The callback runs on a frame, so a wait of 0.3 s may end up to one frame of 1/60 s later, at
    // about 0.317 s.
    EXPECT_LT(d, 0.3f + 1.0f / 60 + 1e-4f);
  }
}

TEST_F(DeferredWorkTest, WaitForSecondsDoesNotAdvanceWhileTheTimeScaleIsZero) {
  bool ran = false;
  engine::Time::SetTimeScale(0);
  VexaCoroutine::WaitForSeconds(0.5f, [&] { ran = true; });
  // None of these three seconds may count towards the wait. Afterwards 0.45 s is still too short,
  // and 0.55 s in all is enough for the 0.5 s asked.
  RunSeconds(3);
  EXPECT_FALSE(ran);
  engine::Time::SetTimeScale(1);
  RunSeconds(0.45);
  EXPECT_FALSE(ran);
  RunSeconds(0.1);
  EXPECT_TRUE(ran);
}

TEST_F(DeferredWorkTest, EndOfFrameAndFixedUpdateWaitsResumeInTheirPhases) {
  auto* probe = engine::SceneObject::Create("caller")->AddComponent<testing_support::Probe>(nullptr);
  probe->recordUpdates = false;
  std::int64_t calledIn = 0, endOfFrameIn = 0, fixedIn = 0;
  // Both waits are asked for from inside an update, so the frame in progress still has its end
  // ahead of it.
  probe->onUpdate = [&] {
    // The update runs again in later frames; only the first one may ask, or the log would hold
    // more than two entries.
    if (calledIn != 0) return;
    calledIn = Frame();
    VexaCoroutine::WaitForEndOfFrame([&] {
      endOfFrameIn = Frame();
      log.push_back("end of frame");
    });
    VexaCoroutine::WaitForFixedUpdate([&] {
      fixedIn = Frame();
      log.push_back("fixed");
    });
  };
  RunFrames(4);
  EXPECT_EQ(endOfFrameIn, calledIn) << "the end of the frame it was asked in";
  EXPECT_GT(fixedIn, calledIn) << "the next physics step comes in a later frame";
  EXPECT_THAT(log, ElementsAre("end of frame", "fixed"));
}

// The name is taken by value because the routine lives on after the caller's argument is gone. The
// log is only pointed to and must outlive the routine.
Routine Steps(std::vector<std::string>* log, std::string name, int frames) {
  log->push_back(name + " start");
  for (int i = 0; i < frames; ++i) {
    co_await engine::NextFrame();
    log->push_back(name + " step");
  }
}

TEST_F(DeferredWorkTest, StartCreatesTheHostOnDemandAndStopEndsTheRoutine) {
  EXPECT_FALSE(VexaCoroutines::HasInstance());
  engine::RoutineHandle handle = VexaCoroutine::Start(Steps(&log, "r", 10));
  EXPECT_TRUE(VexaCoroutines::HasInstance());
  EXPECT_NE(engine::FindObjectByName(engine::TypeName<VexaCoroutines>()), nullptr);
  RunFrames(2);
  VexaCoroutine::Stop(handle);
  RunFrames(3);
  // The start and one step for each of the two frames run; the three frames after the stop add
  // nothing, although ten steps were asked for.
  EXPECT_THAT(log, ElementsAre("r start", "r step", "r step"));
  EXPECT_FALSE(handle.IsRunning());
}

// Once destroyed, the host is not made again on demand. The wait returns an invalid handle and its
// callback is dropped, so a caller cannot count on it during shutdown.
TEST_F(DeferredWorkTest, WithTheHostGoneNothingRunsAndNothingIsCreated) {
  VexaCoroutines* host = VexaCoroutines::Instance();
  engine::Destroy(&host->GetSceneObject());
  RunFrame();
  bool ran = false;
  engine::RoutineHandle handle = VexaCoroutine::WaitForSeconds(0, [&] { ran = true; });
  RunFrames(3);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(handle.Valid());
  EXPECT_EQ(engine::FindFirstObjectOfType<VexaCoroutines>(), nullptr);
}

// Records its start and end frames and how many queued routines ran at once.
struct Overlap {
  int running = 0;
  // The highest value running ever reached; 1 means that no two routines were under way together.
  int most = 0;
  std::vector<std::pair<std::int64_t, std::int64_t>> spans;  // start frame, end frame
};

Routine Tracked(Overlap* overlap, int frames) {
  // Counted before the first wait and taken back after the last, so a routine started in between
  // would raise most to 2.
  overlap->most = std::max(overlap->most, ++overlap->running);
  const std::int64_t start = engine::Time::frameCount();
  co_await engine::Frames(frames);
  --overlap->running;
  overlap->spans.emplace_back(start, engine::Time::frameCount());
}

TEST_F(DeferredWorkTest, QueuedRoutinesNeverOverlapAndTheNextStartsInTheFrameTheLastEnds) {
  Overlap overlap;
  VexaCoroutine::AddCoroutineToQueue(Tracked(&overlap, 3));
  VexaCoroutine::AddCoroutineToQueue(Tracked(&overlap, 2));
  VexaCoroutine::AddCoroutineToQueue(Tracked(&overlap, 1));
  RunFrames(10);
  ASSERT_EQ(overlap.spans.size(), 3u);
  EXPECT_EQ(overlap.most, 1);
  // The frame numbers must join up: if the first ran from frame 1 to 4, the second runs from 4 to
  // 6 and the third from 6 to 7. A queue that waited a frame between routines would fail here.
  EXPECT_EQ(overlap.spans[1].first, overlap.spans[0].second);
  EXPECT_EQ(overlap.spans[2].first, overlap.spans[1].second);
  EXPECT_EQ(overlap.spans[0].second - overlap.spans[0].first, 3);
  EXPECT_EQ(VexaCoroutineQueue::Instance()->QueuedCount(), 0u);
}

Routine Failing() {
  // The wait puts the exception in a later frame, when the queue is already waiting for this
  // routine, and not in its start.
  co_await engine::NextFrame();
  throw std::runtime_error("queued work broke");
}

// An exception ends only the routine that threw it. It is logged as a single error with its text,
// and the next routine in the queue still runs.
TEST_F(DeferredWorkTest, AFailingQueuedRoutineIsReportedAndTheQueueGoesOn) {
  Overlap overlap;
  VexaCoroutine::AddCoroutineToQueue(Failing());
  VexaCoroutine::AddCoroutineToQueue(Tracked(&overlap, 1));
  RunFrames(5);
  EXPECT_EQ(overlap.spans.size(), 1u);
  auto errors = Log().Texts(engine::LogChannel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], testing::HasSubstr("queued work broke"));
}

TEST_F(DeferredWorkTest, AQueueMadeAfterTheLastOneWasDestroyedRuns) {
  engine::Destroy(&VexaCoroutineQueue::Instance()->GetSceneObject());
  RunFrame();  // the type is now shutting down until a new instance is enabled
  // Built by hand, not through Instance(), as a new component must bring the type back into use
  // after its shutdown.
  auto* fresh = engine::SceneObject::Create("queue")->AddComponent<VexaCoroutineQueue>();
  Overlap overlap;
  fresh->AddCoroutine(Tracked(&overlap, 1));
  RunFrames(3);
  EXPECT_EQ(overlap.spans.size(), 1u);
}

TEST_F(DeferredWorkTest, AQueueDisabledAndEnabledAgainKeepsRunning) {
  VexaCoroutineQueue* queue = VexaCoroutineQueue::Instance();
  RunFrame();
  queue->SetEnabled(false);
  RunFrame();
  queue->SetEnabled(true);
  Overlap overlap;
  // Queued only after the queue is on again, so it finishes only if the queue still takes up work
  // after being switched off.
  VexaCoroutine::AddCoroutineToQueue(Tracked(&overlap, 1));
  RunFrames(3);
  EXPECT_EQ(overlap.spans.size(), 1u);
}

// ---------------------------------------------------------------- the loader

class Marker : public engine::Component {};
// A component the template below does not add, for asking a copy for something it has not got.
class Absent : public engine::Component {};

class AsyncLoaderTest : public DeferredWorkTest {
 protected:
  // The template is registered once for the whole suite; loading its path builds an object that
  // carries a Marker.
  static void SetUpTestSuite() {
    engine::Resources::RegisterTemplate("loader_test/Marked",
                                        [](engine::SceneObject& root) { root.AddComponent<Marker>(); });
  }
};

TEST_F(AsyncLoaderTest, AMissingResourceGivesOneWarningAndOneCallbackWithNull) {
  int calls = 0;
  // Starts as a pointer that is not null and is never followed, so finding null later proves that
  // the callback delivered it.
  engine::SceneObject* received = reinterpret_cast<engine::SceneObject*>(1);
  VexaAsyncLoader<engine::SceneObject>::LoadResourceAsync("loader_test/Nothing", [&](engine::SceneObject* o) {
    ++calls;
    received = o;
  });
  int textureCalls = 0;
  VexaAsyncLoader<engine::Texture2D>::LoadTexture("loader_test/NoTexture",
                                                  [&](std::shared_ptr<engine::Texture2D> t) {
                                                    // Counted as well, because the null check inside the
                                                    // callback would prove nothing if the callback never
                                                    // ran.
                                                    ++textureCalls;
                                                    EXPECT_EQ(t, nullptr);
                                                  });
  RunFrames(5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(received, nullptr);
  EXPECT_EQ(textureCalls, 1);
  EXPECT_THAT(Log().Texts(engine::LogChannel::Warning),
              ElementsAre("Resource not found at path: loader_test/Nothing",
                          "Resource not found at path: loader_test/NoTexture"));
}

TEST_F(AsyncLoaderTest, ATemplateGivesANewCopyEachTimeAsTheObjectOrItsComponent) {
  std::vector<engine::SceneObject*> copies;
  Marker* marker = nullptr;
  VexaAsyncLoader<engine::SceneObject>::LoadResourceAsync(
      "loader_test/Marked", [&](engine::SceneObject* o) { copies.push_back(o); });
  VexaAsyncLoader<engine::SceneObject>::LoadResourceAsync(
      "loader_test/Marked", [&](engine::SceneObject* o) { copies.push_back(o); });
  // Asking for the component builds a copy of its own and hands over the Marker on it.
  VexaAsyncLoader<Marker>::LoadResourceAsync("loader_test/Marked", [&](Marker* m) { marker = m; });
  EXPECT_TRUE(copies.empty()) << "loaded in a later frame";
  RunFrames(3);
  ASSERT_EQ(copies.size(), 2u);
  ASSERT_NE(copies[0], nullptr);
  EXPECT_NE(copies[0], copies[1]);
  EXPECT_NE(copies[0]->GetComponent<Marker>(), nullptr);
  ASSERT_NE(marker, nullptr);
  EXPECT_NE(&marker->GetSceneObject(), copies[0]);
  // Three requests make three objects: the two copies and the one behind marker.
  EXPECT_EQ(engine::FindObjectsOfType<Marker>().size(), 3u);
}

// Unlike a missing resource, which calls back with null, a type mismatch logs an error and does
// not call back at all. Code waiting for the callback must allow for that.
TEST_F(AsyncLoaderTest, ACopyThatIsNotATFailsWithATypeMismatchAndNoCallback) {
  bool called = false;
  VexaAsyncLoader<Absent>::LoadResourceAsync("loader_test/Marked", [&](Absent*) { called = true; });
  RunFrames(3);
  EXPECT_FALSE(called);
  auto errors = Log().Texts(engine::LogChannel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], testing::HasSubstr("type mismatch"));
  EXPECT_TRUE(engine::FindObjectsOfType<Marker>().empty()) << "the unusable copy is not left behind";
}

TEST_F(AsyncLoaderTest, ATextureGivesACopyWithTheSamePixels) {
  const testing_support::TestFolder content("vorrin-async-loader");
  const std::filesystem::path& folder = content.Path();
  // Two pixels of different colours, so that a swapped order or mixed channels would show.
  auto original = engine::Texture2D::Create(2, 1);
  original->SetPixel(0, 0, engine::Color{1, 0, 0, 1});
  original->SetPixel(1, 0, engine::Color{0, 0, 1, 1});
  ASSERT_TRUE(original->SavePng((folder / "swatch.png").string()));
  // The content root is shared state, so the old one is kept and put back after the loads.
  const auto previousRoot = engine::Resources::ContentRoot();
  engine::Resources::SetContentRoot(folder);

  std::shared_ptr<engine::Texture2D> first, second;
  VexaAsyncLoader<engine::Texture2D>::LoadTexture("swatch",
                                                  [&](std::shared_ptr<engine::Texture2D> t) { first = t; });
  VexaAsyncLoader<engine::Texture2D>::LoadTexture("swatch",
                                                  [&](std::shared_ptr<engine::Texture2D> t) { second = t; });
  // Loading happens in later frames, so the root must stay on the test folder until these have
  // run.
  RunFrames(3);
  // Restored before the assertions, because a failed ASSERT leaves the test at once and would pass
  // this folder on to later tests.
  engine::Resources::SetContentRoot(previousRoot);

  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->Width(), 2);
  EXPECT_EQ(first->GetPixel(0, 0), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(first->GetPixel(1, 0), (engine::Color{0, 0, 1, 1}));
  // Different pointers alone could still share pixels, so one copy is painted green and the other
  // must stay red.
  first->SetPixel(0, 0, engine::Color{0, 1, 0, 1});
  EXPECT_EQ(second->GetPixel(0, 0), (engine::Color{1, 0, 0, 1})) << "each caller owns its copy";
}

}  // namespace
