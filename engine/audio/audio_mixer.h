#pragma once
// The voices that are sounding and their sum. With a sound device SDL's audio thread pulls
// mixed samples; without one (headless) the frame advances the voices by the time that passed,
// so "is it still playing" has the same answer either way. One lock guards the voices.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioMixer {
 public:
  // Starts a voice; returns its id (never 0).
  std::uint64_t Play(std::shared_ptr<AudioClip> clip, float volume, bool loop);
  void Stop(std::uint64_t voice);
  bool IsPlaying(std::uint64_t voice) const;
  void SetVolume(std::uint64_t voice, float volume);
  int VoiceCount() const;

  // Adds `frames` mono samples of every voice into `out` (already cleared), advancing them.
  void Mix(float* out, int frames);
  // Advances every voice by `frames` without producing sound.
  void Advance(int frames);

 private:
  struct Voice {
    std::uint64_t id;
    std::shared_ptr<AudioClip> clip;
    std::size_t position;  // next sample
    float volume;
    bool loop;
  };
  void Step(float* out, int frames);
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::uint64_t nextId_ = 1;
};

}  // namespace engine
