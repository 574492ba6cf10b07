/*
 * Turns requests into pictures through a few flags: Prepare and Play record what was asked and in
 * which frame, and OnUpdate later finishes the preparation, starts the frames or advances them.
 * Each new picture passes through Show and Paint, and Paint skips what the texture already holds.
 * Pause, Stop and the end of a clip clear the flags that OnUpdate and Advance test, so an event
 * handler may call them in the middle of an update.
 */
#include "engine/video/video_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

namespace engine {

namespace {
// Summed frame steps land a hair short of the clip's end (120 steps of 1/60 s are not exactly
// 2 s); this close counts as there.
constexpr double kEndSlack = 1e-6;  // seconds
}  // namespace

void VideoPlayer::Prepare() {
  if (!clip) {
    Log::Warningf("VideoPlayer on '{}' has no clip to prepare", GetSceneObject().Name());
    return;
  }
  if (clip != preparedClip_) DropPreparation();
  if (preparing_ || prepared_) return;
  preparedClip_ = clip;
  preparing_ = true;
  prepareFrame_ = engine::Time::frameCount();
  if (!targetTexture) {
    targetTexture = Texture2D::Create(clip->Width(), clip->Height(), TextureFormat::RGB24, false);
    targetTexture->SetName(clip->Name() + " (video)");
  }
}

bool VideoPlayer::IsPrepared() const {
  return prepared_ && clip && clip == preparedClip_;
}

void VideoPlayer::Play() {
  if (!clip) {
    Log::Warningf("VideoPlayer on '{}' has no clip to play", GetSceneObject().Name());
    return;
  }
  // Must come before the playing_ test: the drop clears playing_, so a Play meant for a new clip
  // is not swallowed by the old one's playback.
  if (clip != preparedClip_) DropPreparation();
  if (playing_) return;
  Prepare();
  playing_ = true;
  playFrame_ = engine::Time::frameCount();
}

void VideoPlayer::Pause() {
  playing_ = false;
  flowing_ = false;
}

void VideoPlayer::Stop() {
  playing_ = false;
  flowing_ = false;
  atEnd_ = false;
  time_ = 0;
  frame_ = -1;
}

void VideoPlayer::DropPreparation() {
  Stop();
  preparedClip_.reset();
  preparing_ = false;
  prepared_ = false;
}

void VideoPlayer::OnEnable() {
  stamp_ = engine::Time::UnscaledTimeD();
}

void VideoPlayer::OnUpdate() {
  if (clip != preparedClip_ && (preparing_ || prepared_)) DropPreparation();
  const std::int64_t now = engine::Time::frameCount();
  if (preparing_ && now >= prepareFrame_ + kPrepareFrames) {
    preparing_ = false;
    prepared_ = true;
    // Paint rather than Show: the target gets its first picture while frame_ stays -1, since
    // playback has shown nothing yet.
    Paint(0);
    prepareCompleted.Raise(*this);
  }
  // Handlers may have paused, stopped or changed the clip: every step checks the state afresh.
  if (flowing_) {
    Advance();
  } else if (playing_ && IsPrepared() && now > playFrame_) {
    StartFrames();
  }
}

void VideoPlayer::StartFrames() {
  if (atEnd_) {
    atEnd_ = false;
    time_ = 0;
  }
  flowing_ = true;
  // Time spent paused or waiting for the preparation must not count, so the first Advance measures
  // from here.
  stamp_ = engine::Time::UnscaledTimeD();
  Show(clip->FrameAt(time_));
  started.Raise(*this);
}

void VideoPlayer::Advance() {
  const double now = engine::Time::UnscaledTimeD();
  time_ += now - stamp_;
  stamp_ = now;
  const double length = clip->Length();
  if (time_ + kEndSlack < length) {
    Show(clip->FrameAt(time_));
    return;
  }
  if (!isLooping) {
    time_ = length;
    playing_ = false;
    flowing_ = false;
    atEnd_ = true;
    Show(clip->FrameCount() - 1);
    loopPointReached.Raise(*this);
    return;
  }
  // A long hitch may pass the end more than once; each pass is a wrap.
  const double wraps = std::floor((time_ + kEndSlack) / length);
  // With a length of 2 s and time_ at 4.5, wraps is 2 and 0.5 s remain. A time_ a hair under 2
  // counts as one wrap and leaves a tiny negative rest, which max lifts to 0.
  time_ = std::max(0.0, time_ - wraps * length);
  Show(clip->FrameAt(time_));
  // A handler that pauses or stops clears flowing_, which ends the remaining notifications of this
  // hitch.
  for (double i = 0; i < wraps && flowing_; ++i) loopPointReached.Raise(*this);
}

void VideoPlayer::Show(int frame) {
  frame_ = frame;
  Paint(frame);
}

void VideoPlayer::Paint(int frame) {
  if (Texture2D::Device() == nullptr || !targetTexture || targetTexture->IsDestroyed()) return;
  if (frame == drawnFrame_ && drawnTarget_.lock() == targetTexture && drawnClip_.lock() == clip) return;
  clip->Draw(frame, *targetTexture);
  targetTexture->Apply();
  drawnFrame_ = frame;
  drawnTarget_ = targetTexture;
  drawnClip_ = clip;
}

}  // namespace engine
