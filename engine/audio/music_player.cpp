/*
 * Keeps one track for each clip that is playing or fading out, each with its own looping mixer
 * voice. Play sets the rates at which fades move, and the fades themselves when the change is
 * immediate. Update moves the fades and the duck, sends the resulting volumes to the mixer, and
 * stops and removes tracks that have faded out.
 */
#include "engine/audio/music_player.h"

#include <algorithm>

namespace engine {

void MusicPlayer::Play(std::shared_ptr<AudioClip> clip, float fadeSeconds) {
  if (clip == current_) return;
  current_ = clip;
  const bool now = fadeSeconds <= 0.f;
  // With 1.5 s the rate is 0.667 a second, so a track caught at fade 0.4 is back at full after 0.9
  // s.
  const float rate = now ? 0.f : 1.f / fadeSeconds;
  for (Track& t : tracks_) {
    t.rate = -rate;  // everything else goes
    if (now) t.fade = 0.f;
  }
  if (clip) {
    auto it = std::find_if(tracks_.begin(), tracks_.end(), [&](const Track& t) { return t.clip == clip; });
    if (it == tracks_.end())
      it = tracks_.insert(tracks_.end(), {clip, mixer_.Play(clip, 0.f, true, AudioBus::Music), 0.f, 0.f});
    it->rate = rate;  // a track that was fading out comes back from where it is
    if (now) it->fade = 1.f;
  }
  // No time passes here: this sends the starting volumes and, when there is no fade, stops the old
  // tracks at once.
  Update(0.f);
}

void MusicPlayer::SetDuck(float level) {
  duckTarget_ = std::clamp(level, 0.f, 1.f);
}

float MusicPlayer::CurrentVolume() const {
  for (const Track& t : tracks_)
    if (t.clip == current_) return t.fade * duck_ * volume;
  return 0.f;
}

void MusicPlayer::Update(float seconds) {
  const float duckStep = seconds / kDuckSeconds;
  duck_ =
      duck_ < duckTarget_ ? std::min(duckTarget_, duck_ + duckStep) : std::max(duckTarget_, duck_ - duckStep);
  for (Track& t : tracks_) {
    t.fade = std::clamp(t.fade + t.rate * seconds, 0.f, 1.f);
    if (Gone(t))
      mixer_.Stop(t.voice);
    else
      Apply(t);
  }
  std::erase_if(tracks_, [this](const Track& t) { return Gone(t); });
}

bool MusicPlayer::Gone(const Track& t) const {
  // The current track is never gone, even at fade 0, where a fade-in starts.
  return t.clip != current_ && t.fade <= 0.f;
}

void MusicPlayer::Apply(const Track& t) const {
  mixer_.SetVolume(t.voice, t.fade * duck_ * volume);
}

}  // namespace engine
