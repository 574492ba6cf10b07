#pragma once
// Plays a video clip into a texture that a UI raw image (or a material) shows.
//
//   auto* player = object->AddComponent<VideoPlayer>();
//   player->clip = content::MakeSplashClip(color);
//   player->Prepare();                      // ready two frames later
//   rawImage->texture = player->targetTexture;
//   player->loopPointReached.Subscribe([](VideoPlayer& p) { p.Pause(); });
//   player->Play();                         // prepares first when needed
//
// Timing, all on the main thread in the player's per-frame update (so every notification is
// raised in the update phase, before the frame's update-phase tasks resume):
// - Preparation takes kPrepareFrames frames: called in frame N, it completes in the update of frame
//   N + 2 and raises prepareCompleted once. Once prepared, the target shows the first frame.
// - Play in frame N starts the frames flowing in the first update of a later frame, once prepared:
//   the first frame is shown at time 0 and started is raised. Every later update adds the frame's
//   unscaled time (the host clock: real in a window, the simulated 60 Hz clock headless), so a
//   clip plays whatever the time scale, also 0.
// - When the time reaches Length(): without looping the last frame stays, the player pauses at the
//   end (IsPlaying() false, Time() == Length()) and loopPointReached is raised once; Play then starts
//   again from the beginning. With looping the time wraps round and loopPointReached is raised at
//   each wrap.
// - A disabled player (or one on an inactive object) is frozen: nothing advances and nothing is
//   raised; enabled again it carries on where it was, without counting the time it was off.
// - Pixels are painted, and the texture applied, only when the shown frame changes and only when a
//   graphics device exists (Texture2D::Device()); headless runs keep the same timing and touch no
//   pixel.
#include <cstdint>
#include <memory>

#include "engine/core/event.h"
#include "engine/render/texture2d.h"
#include "engine/scene/component.h"
#include "engine/video/video_clip.h"

namespace engine {

class VideoPlayer : public Component {
 public:
  // Frames from Prepare to prepareCompleted.
  static constexpr int kPrepareFrames = 2;

  // The clip to play; set before Prepare or Play. Changing it drops the preparation of the old one.
  std::shared_ptr<VideoClip> clip;
  // With looping the clip starts over at its end instead of holding its last frame.
  bool isLooping = false;
  // Where the frames go. When null, Prepare makes one of the clip's size (RGB, no mip levels), so a
  // raw image can take it straight after Prepare.
  std::shared_ptr<Texture2D> targetTexture;

  // Starts preparing the clip; does nothing while preparing or prepared. Without a clip it writes
  // one warning and does nothing.
  void Prepare();
  bool IsPrepared() const;
  // Starts or resumes playback (see above); prepares first when needed. Does nothing while playing.
  void Play();
  // Holds the current frame and time; Play resumes from there.
  void Pause();
  // Ends playback and goes back to the start; the preparation stays and the texture keeps its last
  // picture until a new frame is shown.
  void Stop();
  // True from Play until Pause, Stop or the end of a clip that does not loop (also while Play
  // waits for the preparation).
  bool IsPlaying() const { return playing_; }

  // Seconds from the start of the clip, 0 to Length().
  double Time() const { return time_; }
  // The frame shown, or -1 before playback showed one (and after Stop).
  int Frame() const { return frame_; }

  Event<VideoPlayer&> prepareCompleted;  // preparation finished
  Event<VideoPlayer&> started;           // playback started (after Play, once frames flow)
  Event<VideoPlayer&> loopPointReached;  // the clip reached its end

 protected:
  void OnEnable() override;
  void OnUpdate() override;

 private:
  void DropPreparation();  // the clip changed
  void StartFrames();
  void Advance();
  void Show(int frame);   // makes `frame` the current one and paints it
  void Paint(int frame);  // paints `frame` when it is not on the target yet and a device exists

  std::shared_ptr<VideoClip> preparedClip_;  // the clip the preparation is for
  bool preparing_ = false;
  bool prepared_ = false;
  std::int64_t prepareFrame_ = 0;  // frame of the Prepare call
  bool playing_ = false;           // Play was called and playback has not paused or ended
  bool flowing_ = false;           // frames are being shown
  bool atEnd_ = false;             // stopped at the end: Play starts over
  std::int64_t playFrame_ = 0;     // frame of the Play call
  double time_ = 0;                // seconds into the clip
  double stamp_ = 0;               // unscaled time of the last advance
  int frame_ = -1;
  // What the target shows, so a frame is painted once.
  int drawnFrame_ = -1;
  std::weak_ptr<Texture2D> drawnTarget_;
  std::weak_ptr<VideoClip> drawnClip_;
};

}  // namespace engine
