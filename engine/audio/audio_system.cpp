/*
 * Connects the mixer to an SDL device, or moves its voices by the clock when there is none. With a
 * device, SDL's thread calls Callback for samples while EndFrame updates gains and music; without
 * one, EndFrame also advances the voices. A failed open leaves device_ at 0, so that run takes the
 * same path as a headless one.
 */
#include "engine/audio/audio_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

AudioSystem::AudioSystem(bool device) {
  CurrentSlot() = this;
  // Zero seconds sets the gains without a fade, so mutes kept from an earlier engine hold before
  // the first sample.
  ApplyGains(0.f);
  if (!device) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warningf("no sound: {}", SDL_GetError());
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = AudioClip::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;  // about 12 ms: short enough that a hit sounds with the hit
  want.callback = &AudioSystem::Callback;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Log::Warningf("no sound: {}", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // SDL opens the device paused, so no callback runs until the unpause below, after this setup.
  mixer_.SetMakesSamples(true);
  MakeClipsInBackground();
  SDL_PauseAudioDevice(device_, 0);
}

AudioSystem::~AudioSystem() {
  Shutdown();
  // A newer system may have taken the slot already; then it is left alone.
  if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

void AudioSystem::MakeClipsInBackground() {
  // Effects before music: they are short, and the first is wanted within seconds.
  auto clips = AudioClip::All();
  std::stable_partition(clips.begin(), clips.end(), [](const auto& c) { return c->Length() < 2.f; });
  maker_ = std::thread([this, clips = std::move(clips)] {
    for (const auto& clip : clips) {
      // Checked between clips, so Shutdown waits for at most the clip being made.
      if (stopMaking_.load()) return;
      clip->Samples();
    }
  });
}

void AudioSystem::Shutdown() {
  stopMaking_.store(true);
  if (maker_.joinable()) maker_.join();
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::Callback(void* self, unsigned char* stream, int bytes) {
  auto* system = static_cast<AudioSystem*>(self);
  auto* out = reinterpret_cast<float*>(stream);
  int frames = bytes / static_cast<int>(sizeof(float));
  std::memset(stream, 0, static_cast<std::size_t>(bytes));
  system->mixer_.Mix(out, frames);
  float volume = system->masterVolume;
  for (int i = 0; i < frames; ++i) out[i] *= volume;
}

void AudioSystem::EndFrame() {
  const auto seconds = static_cast<float>(Engine::Current().GetTime().unscaledDeltaTime);
  ApplyGains(seconds);
  music_.Update(seconds);
  if (device_ != 0) return;  // the device's thread moves the voices
  // Headless: whole samples of the real time that passed since the last frame.
  double now = Time::realtimeSinceStartup();
  // Both ends are floored from absolute times, so fractions of a sample aren't lost: from 0 in
  // steps of 1/64 s (689.0625 samples), fifteen frames advance 689 and the sixteenth 690.
  auto target = static_cast<long long>(std::floor(now * AudioClip::kSampleRate));
  auto done = static_cast<long long>(std::floor(advanced_ * AudioClip::kSampleRate));
  advanced_ = now;
  if (target > done) mixer_.Advance(static_cast<int>(target - done));
}

}  // namespace engine
