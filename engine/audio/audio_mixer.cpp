/*
 * Keeps a list of sounding voices and either adds them into a sample buffer or only moves their
 * positions on. Play appends a voice and hands back its id; later calls look that id up, and the
 * id of an ended voice simply matches nothing. Mix and Advance take the lock and go through Step,
 * which moves each voice and then drops those that reached their end. Step and MixVoice take no
 * lock themselves, so their caller must hold it.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::uint64_t AudioMixer::Play(std::shared_ptr<AudioClip> clip, float volume, bool loop, AudioBus bus,
                               float pitch) {
  // Made outside the lock: the audio thread must never wait for a synthesis.
  if (clip && makesSamples_) clip->Samples();
  std::lock_guard lock(mutex_);
  std::uint64_t id = nextId_++;
  // A null or empty clip still uses up an id but adds no voice, so IsPlaying is false for it at
  // once. Step relies on this: it reads the clip unchecked and takes fmod by its length. The pitch
  // floor of 0.01 keeps positions moving forward.
  if (clip && clip->FrameCount() > 0)
    voices_.push_back({id, std::move(clip), 0.0, volume, loop, bus, std::max(pitch, 0.01f)});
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

int AudioMixer::VoiceCount(AudioBus bus) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.bus == bus; }));
}

void AudioMixer::SetBusGain(AudioBus bus, float gain) {
  std::lock_guard lock(mutex_);
  busGain_[static_cast<std::size_t>(bus)] = gain;
}

float AudioMixer::BusGain(AudioBus bus) const {
  std::lock_guard lock(mutex_);
  return busGain_[static_cast<std::size_t>(bus)];
}

void AudioMixer::SetMasterGain(float gain) {
  std::lock_guard lock(mutex_);
  masterGain_ = gain;
}

float AudioMixer::MasterGain() const {
  std::lock_guard lock(mutex_);
  return masterGain_;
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
    const auto length = static_cast<double>(v.clip->FrameCount());
    if (out != nullptr) {
      MixVoice(v, out, frames, masterGain_ * busGain_[static_cast<std::size_t>(v.bus)]);
      continue;
    }
    // Without sound only the position moves; the samples are never touched (nor made).
    v.position += static_cast<double>(frames) * v.pitch;
    // A loop wraps before the erase below, which would otherwise drop it: 900 + 250 in a clip of
    // 1000 goes on from 150.
    if (v.loop && v.position >= length) v.position = std::fmod(v.position, length);
  }
  std::erase_if(voices_,
                [](const Voice& v) { return v.position >= static_cast<double>(v.clip->FrameCount()); });
}

void AudioMixer::MixVoice(Voice& v, float* out, int frames, float gain) {
  const std::vector<float>& s = v.clip->Samples();
  const std::size_t n = s.size();
  const float volume = v.volume * gain;
  if (v.pitch == 1.f) {
    // The common case: whole samples, copied run by run.
    auto at = static_cast<std::size_t>(v.position);
    int done = 0;
    while (done < frames && at < n) {
      const auto run =
          static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(frames - done), n - at));
      // A silent voice skips the sum but still moves, so it is at the right place when its gain
      // returns.
      if (volume != 0.f)
        for (int i = 0; i < run; ++i) out[done + i] += s[at + static_cast<std::size_t>(i)] * volume;
      at += static_cast<std::size_t>(run);
      done += run;
      if (at >= n && v.loop) at = 0;
    }
    v.position = static_cast<double>(at);
    return;
  }
  // Another rate: read between samples.
  const auto length = static_cast<double>(n);
  for (int i = 0; i < frames; ++i) {
    if (v.position >= length) {
      if (!v.loop) break;
      v.position = std::fmod(v.position, length);
    }
    const auto a = static_cast<std::size_t>(v.position);
    const auto frac = static_cast<float>(v.position - static_cast<double>(a));
    // After the last sample a loop blends towards its first one, a single play towards silence.
    const float next = a + 1 < n ? s[a + 1] : (v.loop ? s[0] : 0.f);
    out[i] += (s[a] + (next - s[a]) * frac) * volume;
    v.position += v.pitch;
  }
  // The last step can land at or past the end, where Step would erase the voice: from 99.5 in a
  // clip of 100, pitch 1.5 reaches 101 and wraps to 1.
  if (v.loop && v.position >= length) v.position = std::fmod(v.position, length);
}

}  // namespace engine
