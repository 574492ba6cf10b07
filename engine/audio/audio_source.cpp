/*
 * Holds the mixer ids of the voices it started and passes each request on to the current audio
 * system's mixer. Ids stay in the list after their voice ends, until PlayOneShot prunes them or
 * Stop clears the list. Disabling the component stops its voices.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"

namespace engine {

void AudioSource::Play() {
  Stop();
  if (auto* audio = AudioSystem::Current(); audio && clip)
    voices_.push_back(audio->Mixer().Play(clip, volume, loop));
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> other, float volumeScale) {
  auto* audio = AudioSystem::Current();
  if (audio == nullptr || !other) return;
  // Drops the ids of finished voices first, so repeated one-shots don't grow the list without end.
  std::erase_if(voices_, [&](std::uint64_t v) { return !audio->Mixer().IsPlaying(v); });
  voices_.push_back(audio->Mixer().Play(std::move(other), volume * volumeScale, false));
}

void AudioSource::Stop() {
  if (auto* audio = AudioSystem::Current())
    for (auto v : voices_) audio->Mixer().Stop(v);
  voices_.clear();
}

bool AudioSource::IsPlaying() const {
  auto* audio = AudioSystem::Current();
  if (audio == nullptr) return false;
  for (auto v : voices_)
    if (audio->Mixer().IsPlaying(v)) return true;
  return false;
}

void AudioSource::SetVolume(float v) {
  volume = v;
  if (auto* audio = AudioSystem::Current())
    for (auto id : voices_) audio->Mixer().SetVolume(id, v);
}

void AudioSource::OnEnable() {
  // Only the first enable can start the clip; enabling again after OnDisable starts nothing.
  if (awoken_) return;
  awoken_ = true;
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

}  // namespace engine
