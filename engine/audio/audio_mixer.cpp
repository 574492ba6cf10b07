/*
 * Keeps the playing voices in one list behind a mutex. Mix and Advance both run Step, which moves
 * the voices on and drops the finished ones; Step takes no lock itself, so its caller must hold
 * it.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>

namespace engine {

std::uint64_t AudioMixer::Play(std::shared_ptr<AudioClip> clip, float volume, bool loop) {
  std::lock_guard lock(mutex_);
  // The id is used up even for a null or empty clip; IsPlaying then reports false for it.
  std::uint64_t id = nextId_++;
  if (clip && !clip->Samples().empty()) voices_.push_back({id, std::move(clip), 0, volume, loop});
  return id;
}

void AudioMixer::Stop(std::uint64_t voice) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

bool AudioMixer::IsPlaying(std::uint64_t voice) const {
  std::lock_guard lock(mutex_);
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
}

void AudioMixer::SetVolume(std::uint64_t voice, float volume) {
  std::lock_guard lock(mutex_);
  for (auto& v : voices_)
    if (v.id == voice) v.volume = volume;
}

int AudioMixer::VoiceCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(voices_.size());
}

void AudioMixer::Mix(float* out, int frames) {
  std::lock_guard lock(mutex_);
  Step(out, frames);
}

void AudioMixer::Advance(int frames) {
  std::lock_guard lock(mutex_);
  Step(nullptr, frames);
}

void AudioMixer::Step(float* out, int frames) {
  for (auto& v : voices_) {
    const auto& s = v.clip->Samples();
    int left = frames;
    int at = 0;
    // A looping clip of 100 samples at position 80, asked for 50 frames, gives 20, wraps to 0,
    // gives 30 more and stops at 30.
    while (left > 0 && v.position < s.size()) {
      auto n = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(left), s.size() - v.position));
      // Samples are added to what the buffer holds, so voices sum without a clamp here.
      if (out != nullptr)
        for (int i = 0; i < n; ++i) out[at + i] += s[v.position + static_cast<std::size_t>(i)] * v.volume;
      v.position += static_cast<std::size_t>(n);
      at += n;
      left -= n;
      // Wrapping right at the end also keeps a looping voice from being erased below.
      if (v.position >= s.size() && v.loop) v.position = 0;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return v.position >= v.clip->Samples().size(); });
}

}  // namespace engine
