/*
 * Drives tweens frame by frame and checks the values they hand out and the order of their
 * callbacks. The fixture's tween writes into value and its callbacks append to events, so a test
 * steers the handle, steps time with RunFrames and compares both. A frame is 1/60 s, which makes
 * the 0.5 s tween 30 frames long. Looping, zero duration and scope are checked on tweens built
 * inside the tests, and the easing curves are evaluated without a tween.
 */
#include "engine/tween/tween.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/tween_runner.h"
#include "support/engine_fixture.h"

namespace {

using engine::Tween;

// A 0 -> 1 tween over 0.5 s that records its callbacks and its last value.
class TweenTest : public testing_support::EngineFixture {
 protected:
  TweenTest() {
    tween = Tween::Float(0.f, 1.f, 0.5, [this](float v) { value = v; });
    tween.OnStart([this] { events.push_back("start"); })
        .OnPlay([this] { events.push_back("play"); })
        .OnComplete([this] { events.push_back("complete"); });
  }
  std::string Events() const {
    std::string out;
    for (const auto& e : events) out += (out.empty() ? "" : " ") + e;
    return out;
  }
  Tween tween;
  // Starts outside the tween's 0..1 range, so a value that was never written can be told from the
  // start value 0.
  float value = -1.f;
  std::vector<std::string> events;
};

TEST_F(TweenTest, WaitsUntilPlayedThenRunsOnUnscaledTimeAndStaysAliveWhenDone) {
  RunFrames(5);
  EXPECT_EQ(value, -1.f) << "a new tween must not run by itself";
  engine::Time::SetTimeScale(0.f);  // paused game: the fade still runs
  tween.Play();
  EXPECT_EQ(Events(), "start play");
  EXPECT_EQ(value, 0.f) << "the start value applies as soon as it plays";
  RunFrames(15);  // 0.25 s
  EXPECT_NEAR(value, 0.5f, 0.02f);
  // 15 + 16 = 31 frames, one more than 0.5 s takes, so rounding in the summed time cannot leave
  // the tween just short of its end.
  RunFrames(16);
  EXPECT_EQ(value, 1.f);
  EXPECT_EQ(Events(), "start play complete");
  EXPECT_TRUE(tween.Valid());
  EXPECT_TRUE(tween.IsComplete());
  EXPECT_EQ(engine::TweenRunner::Get().PlayingCount(), 0u) << "a finished tween costs nothing per frame";

  tween.Play();  // complete: Play does not replay
  EXPECT_EQ(Events(), "start play complete");
  tween.Restart();
  EXPECT_EQ(value, 0.f);
  RunSeconds(0.6);
  EXPECT_EQ(Events(), "start play complete start play complete");
}

TEST_F(TweenTest, PauseHoldsTheValueAndPlayGoesOnFromThere) {
  tween.Play();
  RunFrames(12);  // 0.2 s
  tween.Pause();
  float held = value;
  RunFrames(30);
  EXPECT_EQ(value, held);
  EXPECT_FALSE(tween.IsPlaying());
  tween.Play();
  EXPECT_EQ(Events(), "start play play") << "resuming plays again but does not start a new run";
  RunFrames(18);  // the remaining 0.3 s
  EXPECT_EQ(value, 1.f);
  EXPECT_EQ(Events(), "start play play complete");
}

TEST_F(TweenTest, RestartMidwayJumpsBackToTheStartValue) {
  tween.Play();
  RunFrames(20);
  ASSERT_GT(value, 0.5f);
  tween.Restart();
  EXPECT_EQ(value, 0.f);
  EXPECT_EQ(Events(), "start play start play");
  // 29 of the 30 frames of a full run. Had the 20 frames before the restart counted, the end would
  // have come after 10.
  RunFrames(29);
  EXPECT_LT(value, 1.f) << "the restarted run lasts the whole duration";
  RunFrames(2);
  EXPECT_EQ(Events(), "start play start play complete");
}

TEST_F(TweenTest, CompleteJumpsToTheEndOnceWhetherPlayingOrNot) {
  tween.Complete();  // never played
  EXPECT_EQ(value, 1.f);
  EXPECT_EQ(Events(), "complete");
  tween.Complete();
  EXPECT_EQ(Events(), "complete") << "completing a complete tween does nothing";

  tween.Restart();
  RunFrames(6);
  tween.Complete();
  EXPECT_EQ(value, 1.f);
  RunFrames(40);
  EXPECT_EQ(Events(), "complete start play complete");
}

TEST_F(TweenTest, ReleasedTweensRunNoCallbacks) {
  tween.Play();
  RunFrames(3);
  float at = value;
  tween.Release();
  EXPECT_FALSE(tween.Valid());
  // A released handle still accepts calls. They change neither the value nor the log, and neither
  // does a second of frames, twice the tween's duration.
  tween.Restart();
  tween.Complete();
  RunSeconds(1.0);
  EXPECT_EQ(value, at);
  EXPECT_EQ(Events(), "start play");

  // Dropping the handle releases it too.
  int steps = 0;
  {
    Tween scoped = Tween::Float(0.f, 1.f, 1.0, [&](float) { ++steps; });
    scoped.Play();
    RunFrames(2);
  }
  int before = steps;
  RunFrames(5);
  EXPECT_EQ(steps, before);
}

TEST_F(TweenTest, CallbacksMayRestartOrReleaseTheirOwnTween) {
  int runs = 0;
  Tween loop = Tween::Float(0.f, 1.f, 0.1, [](float) {});
  // Each run takes about 6 frames, so three runs end well inside the second below. The first two
  // completions restart the tween; the third releases it from inside its own callback, leaving the
  // handle invalid.
  loop.OnComplete([&] {
    if (++runs < 3)
      loop.Restart();
    else
      loop.Release();
  });
  loop.Play();
  RunSeconds(1.0);
  EXPECT_EQ(runs, 3);
  EXPECT_FALSE(loop.Valid());
}

TEST_F(TweenTest, ZeroDurationCompletesAsSoonAsItPlays) {
  float v = -1.f;
  int completions = 0;
  Tween instant = Tween::Float(2.f, 5.f, 0.0, [&](float x) { v = x; });
  instant.OnComplete([&] { ++completions; });
  // With no time to run, Play itself leaves the end value 5 and completes once, before any frame
  // is run.
  instant.Play();
  EXPECT_EQ(v, 5.f);
  EXPECT_EQ(completions, 1);
  EXPECT_THROW(Tween::Float(0.f, 1.f, -1.0, {}), std::invalid_argument);
}

TEST(TweenEase, CurvesKeepTheirEnds) {
  for (auto ease : {engine::Ease::Linear, engine::Ease::OutQuad, engine::Ease::InOutCubic,
                    engine::Ease::OutBack, engine::Ease::OutBounce, engine::Ease::InOutSine}) {
    EXPECT_NEAR(engine::Evaluate(ease, 2.f, 6.f, 0.f), 2.f, 1e-4f);
    EXPECT_NEAR(engine::Evaluate(ease, 2.f, 6.f, 1.f), 6.f, 1e-4f);
  }
  EXPECT_NEAR(engine::Evaluate(engine::Ease::Linear, 2.f, 6.f, 0.25f), 3.f, 1e-5f);
  // Quadratic ease-out at a quarter of the time gives 1 - 0.75 * 0.75 = 0.4375, ahead of the
  // linear 0.25.
  EXPECT_GT(engine::Evaluate(engine::Ease::OutQuad, 0.f, 1.f, 0.25f), 0.25f);
}

}  // namespace
