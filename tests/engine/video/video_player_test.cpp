/*
 * Steps a VideoPlayer one engine frame at a time and checks which clip frame it shows, when it
 * notifies and when it paints. The clips come from CountingClip, whose draw callback logs painted
 * frames in a PaintLog shared with the test, while Notices stamps notifications with the engine's
 * frame count. Expected values follow from a 60 Hz clock and 30 fps clips: a clip frame lasts two
 * steps, so n steps after the start the player shows frame n / 2, rounded down. PlayPrepared gives
 * tests a known start frame to count from. The last test reads the picture back from the screen.
 */
#include "engine/video/video_player.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/render_fixture.h"
#include "engine/render/screen_capture.h"
#include "engine/time/time.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/ui_builder.h"
#include "support/engine_fixture.h"

namespace {

using engine::Texture2D;
using engine::VideoClip;
using engine::VideoPlayer;

// Every frame of the clip paints the whole target in a grey of its own and is counted.
struct PaintLog {
  std::vector<int> frames;  // in the order painted
};

// The callback holds its own shared_ptr to the log, so the log lives as long as the clip does.
// Clips given the same log append to one list.
std::shared_ptr<VideoClip> CountingClip(std::shared_ptr<PaintLog> log, int frames = 60, double rate = 30.0) {
  return std::make_shared<VideoClip>(
      "Counting", 8, 4, rate, frames, [log, frames](int frame, Texture2D& target) {
        log->frames.push_back(frame);
        // The +1 on both sides keeps red and green off 0 and 1. With 4 frames red is 0.2, 0.4,
        // 0.6, 0.8 and green the rest up to 1; the render test at the end expects exactly these
        // colours.
        const float grey = static_cast<float>(frame + 1) / static_cast<float>(frames + 1);
        std::vector<engine::Color> pixels(static_cast<std::size_t>(target.Width() * target.Height()),
                                          engine::Color{grey, 1 - grey, 0.5f, 1});
        target.SetPixels(pixels);
      });
}

// The frame each notification was raised in, in order: "prepared@12", "started@15", ...
struct Notices {
  std::vector<std::string> seen;
  // The handlers capture this, so the Notices object must stay at its address for as long as the
  // player can notify.
  void Watch(VideoPlayer& player) {
    player.prepareCompleted.Subscribe([this](VideoPlayer&) { Note("prepared"); });
    player.started.Subscribe([this](VideoPlayer&) { Note("started"); });
    player.loopPointReached.Subscribe([this](VideoPlayer&) { Note("end"); });
  }
  // The frame count is read while the notification runs, so an entry tells when it was raised, not
  // when the test looked.
  void Note(const char* what) {
    seen.push_back(what + std::string("@") + std::to_string(engine::Time::frameCount()));
  }
  // The "@" is part of the prefix, so a name matches only as a whole and not as the start of a
  // longer one.
  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& s : seen)
      if (s.starts_with(what + "@")) ++n;
    return n;
  }
};

// Counts what would go to the graphics device.
struct RecordingDevice : engine::TextureDevice {
  int uploads = 0;
  void Upload(const Texture2D&) override { ++uploads; }
  void Release(const Texture2D&) override {}
};

class VideoPlayerTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    RunFrames(3);  // frame numbers well away from 0
    player = engine::SceneObject::Create("Video")->AddComponent<VideoPlayer>();
    player->clip = CountingClip(paints);
    // Subscribed before anything is prepared or played, so the list holds the player's
    // notifications from the first one on.
    notices.Watch(*player);
  }
  // The device and the time scale are global and would leak into the next test. Resetting them
  // here also covers a test that leaves early on a failed ASSERT while the device still points at
  // its local variable.
  void TearDown() override {
    Texture2D::SetDevice(nullptr);
    engine::Time::SetTimeScale(1.f);
    EngineFixture::TearDown();
  }
  static std::string At(const char* what, std::int64_t frame) {
    return what + std::string("@") + std::to_string(frame);
  }
  std::int64_t Now() const { return engine::Time::frameCount(); }
  // Prepares and plays; returns the frame in which the frames started to flow.
  std::int64_t PlayPrepared() {
    player->Prepare();
    RunUntil([&] { return player->IsPrepared(); });
    player->Play();
    // Play on a prepared player takes effect in the next frame: that frame raises "started" and
    // shows clip frame 0 at time 0.
    RunFrame();
    return Now();
  }

  std::shared_ptr<PaintLog> paints = std::make_shared<PaintLog>();
  VideoPlayer* player = nullptr;
  Notices notices;
};

TEST_F(VideoPlayerTest, PreparingTakesTwoFramesAndIsReportedOnce) {
  const auto asked = Now();
  EXPECT_FALSE(player->IsPrepared());
  player->Prepare();
  ASSERT_TRUE(player->targetTexture) << "made at once, so a raw image can take it";
  EXPECT_EQ(player->targetTexture->Width(), 8);
  EXPECT_EQ(player->targetTexture->Height(), 4);
  RunFrame();
  EXPECT_FALSE(player->IsPrepared());
  RunFrame();
  EXPECT_TRUE(player->IsPrepared());
  player->Prepare();  // already prepared: nothing more
  RunFrames(10);
  // The whole list is compared, so a second notification from the repeated Prepare would fail here
  // too.
  EXPECT_EQ(notices.seen, std::vector<std::string>{At("prepared", asked + VideoPlayer::kPrepareFrames)});
  EXPECT_FALSE(player->IsPlaying());
  // -1 means that no frame is shown yet; being prepared does not change that.
  EXPECT_EQ(player->Frame(), -1);

  // Another clip needs its own preparation.
  player->clip = CountingClip(paints, 10);
  // No engine frame has run since the clip changed: the old preparation stops counting at once.
  EXPECT_FALSE(player->IsPrepared());
  player->Prepare();
  RunFrames(2);
  EXPECT_TRUE(player->IsPrepared());
  EXPECT_EQ(notices.Count("prepared"), 2);

  // Without a clip there is nothing to prepare: one warning, no notification.
  player->clip = nullptr;
  player->Prepare();
  RunFrames(3);
  EXPECT_FALSE(player->IsPrepared());
  EXPECT_EQ(notices.Count("prepared"), 2);
  EXPECT_EQ(Log().Count(engine::LogChannel::Warning), 1);
}

// 60 frames at 30 fps are 2 s: 120 frames of the 60 Hz clock, whatever the time scale.
class VideoPlayerTimeScale : public VideoPlayerTest, public ::testing::WithParamInterface<float> {};

TEST_P(VideoPlayerTimeScale, PlaysItsLengthOfUnscaledTimeAndReportsTheEndOnce) {
  engine::Time::SetTimeScale(GetParam());
  const auto first = PlayPrepared();
  EXPECT_EQ(notices.seen.back(), At("started", first));
  EXPECT_EQ(player->Frame(), 0);
  EXPECT_DOUBLE_EQ(player->Time(), 0);
  RunFrames(60);
  EXPECT_EQ(player->Frame(), 30);
  EXPECT_NEAR(player->Time(), 1.0, 1e-9);
  // 119 steps are 119/60 s, about 1.983 s, which is clip frame 59 (59.5 rounded down). The 120th
  // step reaches 2 s and raises the end.
  RunFrames(59);
  EXPECT_EQ(notices.Count("end"), 0);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(player->Frame(), 59);
  RunFrame();
  EXPECT_EQ(notices.seen.back(), At("end", first + 120));
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(player->Frame(), 59) << "the last frame stays";
  // At the end the time rests on the clip's length and does not run past it.
  EXPECT_DOUBLE_EQ(player->Time(), player->clip->Length());
  RunFrames(120);
  EXPECT_EQ(notices.Count("end"), 1);
  EXPECT_EQ(player->Frame(), 59);

  // Played again after its end, it starts over.
  player->Play();
  RunFrame();
  EXPECT_EQ(notices.seen.back(), At("started", Now()));
  EXPECT_EQ(player->Frame(), 0);
  RunFrames(120);
  EXPECT_EQ(notices.Count("end"), 2);
}

// With scaled time, 0 would never leave the first frame and 3 would end after 40 clock frames
// instead of 120.
INSTANTIATE_TEST_SUITE_P(TimeScales, VideoPlayerTimeScale, ::testing::Values(1.f, 0.f, 3.f));

TEST_F(VideoPlayerTest, PauseHoldsTheFrameAndTimeAndPlayGoesOn) {
  PlayPrepared();
  // 30 steps are 0.5 s, hence clip frame 15.
  RunFrames(30);
  player->Pause();
  EXPECT_FALSE(player->IsPlaying());
  const double time = player->Time();
  const int frame = player->Frame();
  EXPECT_EQ(frame, 15);
  RunFrames(200);
  EXPECT_EQ(player->Time(), time);
  EXPECT_EQ(player->Frame(), frame);
  EXPECT_EQ(notices.Count("end"), 0);

  player->Play();
  // The frame that resumes adds no time of its own, just like the frame of a first start.
  RunFrame();
  EXPECT_EQ(notices.seen.back(), At("started", Now())) << "each resumption is a start";
  EXPECT_EQ(player->Time(), time) << "the paused time is not counted";
  // 30 steps were played before the pause, so 90 remain of the 120: 89 must not end the clip and
  // one more must.
  RunFrames(89);
  EXPECT_EQ(notices.Count("end"), 0);
  RunFrame();
  EXPECT_EQ(notices.Count("end"), 1);

  // Stop goes back to the start and keeps the preparation.
  player->Stop();
  EXPECT_EQ(player->Frame(), -1);
  EXPECT_EQ(player->Time(), 0);
  EXPECT_TRUE(player->IsPrepared());
  player->Play();
  // The first of these frames is the start at time 0, so only 59 steps count: 59 / 2 gives clip
  // frame 29.
  RunFrames(60);
  EXPECT_EQ(player->Frame(), 29);
}

TEST_F(VideoPlayerTest, PlayBeforePreparePreparesAndStartsWhenReady) {
  const auto asked = Now();
  player->Play();
  // IsPlaying tells what was asked for, so it is true while the clip is still being prepared.
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_FALSE(player->IsPrepared());
  RunFrames(VideoPlayer::kPrepareFrames);
  const auto ready = asked + VideoPlayer::kPrepareFrames;
  // Both fall in the same frame, "prepared" first. No extra frame passes between them, unlike Play
  // after a finished preparation.
  EXPECT_EQ(notices.seen, (std::vector<std::string>{At("prepared", ready), At("started", ready)}));
  EXPECT_EQ(player->Frame(), 0);
  RunFrames(120);
  EXPECT_EQ(notices.seen.back(), At("end", ready + 120));

  // Paused while it still prepares, it prepares and waits.
  player->clip = CountingClip(paints);
  player->Play();
  player->Pause();
  RunFrames(5);
  EXPECT_TRUE(player->IsPrepared());
  // The one start is that of the first clip; the paused second clip adds none.
  EXPECT_EQ(notices.Count("started"), 1);
}

TEST_F(VideoPlayerTest, LoopingReportsEveryWrapAndKeepsPlaying) {
  player->clip = CountingClip(paints, 6);  // 0.2 s: 12 frames of the clock
  player->isLooping = true;
  const auto first = PlayPrepared();
  RunFrames(36);
  // The wraps come 12, 24 and 36 steps after the start. The last one lands on step 36 itself, so
  // the player already shows frame 0 again.
  EXPECT_EQ(notices.Count("end"), 3);
  EXPECT_EQ(notices.seen.back(), At("end", first + 36));
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(player->Frame(), 0);
  EXPECT_NEAR(player->Time(), 0, 1e-9);
  // 5 steps into the new round is clip frame 2 (2.5 rounded down).
  RunFrames(5);
  EXPECT_EQ(player->Frame(), 2);
}

TEST_F(VideoPlayerTest, DisabledPlayerIsFrozenAndCarriesOnWhenEnabled) {
  const auto first = PlayPrepared();
  RunFrames(40);
  player->GetSceneObject().SetActive(false);
  RunFrames(300);
  EXPECT_EQ(notices.Count("end"), 0);
  EXPECT_EQ(player->Frame(), 20);
  player->GetSceneObject().SetActive(true);
  RunFrames(80);
  // 40 steps before and 80 after make up the 120, so the end moves by exactly the 300 disabled
  // frames. Enabling costs no start frame, unlike Play after Pause.
  EXPECT_EQ(notices.seen.back(), At("end", first + 120 + 300));
}

TEST_F(VideoPlayerTest, DestroyingThePlayerMidPlaybackIsSafe) {
  PlayPrepared();
  RunFrames(30);
  // This copy keeps the texture reachable after the player is gone; from the Destroy on, the
  // player pointer must not be used.
  auto texture = player->targetTexture;
  engine::Destroy(&player->GetSceneObject());
  RunFrames(200);
  EXPECT_EQ(notices.Count("end"), 0);
  EXPECT_FALSE(texture->IsDestroyed()) << "whoever shows the texture still holds it";

  // Destroyed from inside its own notifications.
  auto* other = engine::SceneObject::Create("Other")->AddComponent<VideoPlayer>();
  other->clip = CountingClip(paints, 4);
  int ends = 0;
  other->started.Subscribe([](VideoPlayer& p) { p.Stop(); });
  // The second handler runs after the first has stopped the same player, so both calls happen
  // inside one notification. The clip lasts 8 clock frames, so 60 would be enough for an end if
  // playback went on.
  other->started.Subscribe([](VideoPlayer& p) { engine::Destroy(&p.GetSceneObject()); });
  other->loopPointReached.Subscribe([&](VideoPlayer&) { ++ends; });
  other->Play();
  RunFrames(60);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 0);
}

TEST_F(VideoPlayerTest, PaintsOnlyChangedFramesAndOnlyWithAGraphicsDevice) {
  PlayPrepared();
  RunFrames(130);
  EXPECT_EQ(notices.Count("end"), 1);
  EXPECT_TRUE(paints->frames.empty()) << "headless: no pixel is touched";
  EXPECT_EQ(player->targetTexture->ApplyCount(), 0u);

  RecordingDevice device;
  // The engine keeps a pointer to this local device, so it is taken away again before the test
  // ends.
  Texture2D::SetDevice(&device);
  player->clip = CountingClip(paints);
  PlayPrepared();  // the first frame is painted on preparation, then not again
  RunFrames(130);
  ASSERT_EQ(paints->frames.size(), 60u) << "each frame once, though each is shown for two clock frames";
  for (int i = 0; i < 60; ++i) EXPECT_EQ(paints->frames[static_cast<std::size_t>(i)], i);
  EXPECT_EQ(player->targetTexture->ApplyCount(), 60u);

  // A new target gets the current frame painted.
  player->targetTexture = Texture2D::Create(8, 4);
  // The clip has ended, so Play starts over at frame 0. Frame 0 was painted before, but into the
  // old target, so the new one needs it again.
  player->Play();
  RunFrame();
  EXPECT_EQ(paints->frames.back(), 0);
  EXPECT_EQ(player->targetTexture->ApplyCount(), 1u);
  // Red of frame 0 is 1/61; the tolerance is one step of an 8-bit channel.
  EXPECT_NEAR(player->targetTexture->GetPixel(3, 2).r, 1 / 61.f, 1 / 255.f);
  Texture2D::SetDevice(nullptr);
}

TEST(VideoClipTest, FrameTimesAndBadClips) {
  auto log = std::make_shared<PaintLog>();
  auto clip = CountingClip(log, 60, 30.0);
  EXPECT_DOUBLE_EQ(clip->Length(), 2.0);
  // Times outside the clip are clamped to the first or last frame. A time on a boundary belongs to
  // the frame that begins there: 1/30 s gives 1, a millisecond less gives 0.
  for (auto [seconds, frame] : std::vector<std::pair<double, int>>{{-1, 0},
                                                                   {0, 0},
                                                                   {1 / 30.0 - 1e-3, 0},
                                                                   {1 / 30.0, 1},
                                                                   {1.0, 30},
                                                                   {1.99, 59},
                                                                   {2.0, 59},
                                                                   {50, 59}}) {
    SCOPED_TRACE(seconds);
    EXPECT_EQ(clip->FrameAt(seconds), frame);
  }
  Texture2D target(2, 2);
  // Draw does not clamp as FrameAt does: only 0 to 59 are accepted here.
  EXPECT_THROW(clip->Draw(60, target), std::out_of_range);
  EXPECT_THROW(clip->Draw(-1, target), std::out_of_range);
  auto draw = [](int, Texture2D&) {};
  // Each call has one bad argument: no width, no rate, no frames, no draw function.
  EXPECT_THROW(VideoClip("c", 0, 4, 30, 1, draw), std::invalid_argument);
  EXPECT_THROW(VideoClip("c", 4, 4, 0, 1, draw), std::invalid_argument);
  EXPECT_THROW(VideoClip("c", 4, 4, 30, 0, draw), std::invalid_argument);
  EXPECT_THROW(VideoClip("c", 4, 4, 30, 1, {}), std::invalid_argument);
}

// The real renderer: the player's frames reach the screen through a raw image.
class VideoPlayerRender : public testing_support::RenderFixture {};

TEST_F(VideoPlayerRender, FramesReachTheScreenThroughARawImage) {
  Start();
  AddCamera({0, 0, 0, 1});
  auto paints = std::make_shared<PaintLog>();
  engine::UiNode canvas = engine::UiNode::Canvas("Canvas");
  engine::UiNode surface = canvas.RawImage("VideoSurface").Stretch();
  auto* player = surface.Object().AddComponent<VideoPlayer>();
  player->clip = CountingClip(paints, 4, 30.0);
  player->Play();
  // Play has already made the target texture, so the image can take it before the first frame
  // runs.
  surface.Get<engine::RawImage>()->texture = player->targetTexture;
  auto centre = [] { return engine::ScreenCapture::CaptureScreen()->GetPixel(kWidth / 2, kHeight / 2); };
  std::vector<engine::Color> seen;
  for (int i = 0; i < 8; ++i) {
    RunFrame();
    seen.push_back(centre());
  }
  // Prepared in the second frame, started in the same; each clip frame lasts two clock frames.
  EXPECT_TRUE(testing_support::Near(seen[1], {0.2f, 0.8f, 0.5f, 1})) << testing_support::Show(seen[1]);
  // seen[1] is the start, so seen[3] is two steps later and shows clip frame 1, and seen[7] is six
  // steps later and shows frame 3.
  EXPECT_TRUE(testing_support::Near(seen[3], {0.4f, 0.6f, 0.5f, 1})) << testing_support::Show(seen[3]);
  EXPECT_TRUE(testing_support::Near(seen[7], {0.8f, 0.2f, 0.5f, 1})) << testing_support::Show(seen[7]);
}

}  // namespace
