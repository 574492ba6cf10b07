#pragma once
// The music: one looping track at a time on the music bus, cross-faded when the track changes,
// and ducked (lowered, not stopped) under whatever asks for it, such as a pause panel.
//
//   music.Play(AudioClip::Find("MusicLobby"), 1.5f);  // fades the old track out, this one in
//   music.SetDuck(0.35f);                             // lowered within kDuckSeconds
//
// Update runs once a frame with the frame's real (unscaled) seconds, so fades go on while the
// game's time scale is 0. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"

namespace engine {

class MusicPlayer {
 public:
  static constexpr float kDuckSeconds = 0.3f;  // to reach a new duck level

  explicit MusicPlayer(AudioMixer& mixer) : mixer_(mixer) {}

  // Cross-fades to `clip` over `fadeSeconds` (0: at once), looping it. The track already playing
  // (or fading in) is left as it is; null fades the music out.
  void Play(std::shared_ptr<AudioClip> clip, float fadeSeconds);
  void Stop(float fadeSeconds) { Play(nullptr, fadeSeconds); }
  // 1 is full volume; 0.35 sits under a panel; 0 is silent.
  void SetDuck(float level);
  float Duck() const { return duck_; }

  // The track playing or fading in, or null.
  const std::shared_ptr<AudioClip>& Current() const { return current_; }
  // Its voice's volume now (fade times duck times `volume`), 0 when there is none; for tests.
  float CurrentVolume() const;
  int Voices() const { return static_cast<int>(tracks_.size()); }

  void Update(float seconds);

  float volume = 0.55f;  // the whole music against the effects

 private:
  struct Track {
    std::shared_ptr<AudioClip> clip;
    std::uint64_t voice;
    float fade;  // 0..1
    float rate;  // fade change per second: positive fading in, negative fading out
  };
  void Apply(const Track& t) const;
  bool Gone(const Track& t) const;  // faded out and not wanted

  AudioMixer& mixer_;
  std::vector<Track> tracks_;
  std::shared_ptr<AudioClip> current_;
  float duck_ = 1.f;
  float duckTarget_ = 1.f;
};

}  // namespace engine
