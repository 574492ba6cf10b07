/*
 * Moves the mixer's voices in one of two ways: SDL's callback pulls samples from its own thread,
 * or EndFrame steps them by the clock. The device handle decides which, and zero means EndFrame.
 * The last system constructed is the one Current returns, until it is destroyed.
 */
#include "engine/audio/audio_system.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

namespace {
AudioSystem* g_current = nullptr;
}

AudioSystem::AudioSystem(bool device) {
  g_current = this;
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
  // With no changes allowed, SDL converts for the hardware itself, so the callback can count on
  // mono floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Log::Warningf("no sound: {}", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // SDL opens a device paused; the callback starts from here.
  SDL_PauseAudioDevice(device_, 0);
}

AudioSystem::~AudioSystem() {
  Shutdown();
  if (g_current == this) g_current = nullptr;
}

AudioSystem* AudioSystem::Current() { return g_current; }

void AudioSystem::Shutdown() {
  // The zero handle makes a second call harmless, such as the destructor's after an explicit
  // shutdown.
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::Callback(void* self, unsigned char* stream, int bytes) {
  auto* system = static_cast<AudioSystem*>(self);
  auto* out = reinterpret_cast<float*>(stream);
  int frames = bytes / static_cast<int>(sizeof(float));
  // Mix adds to what is in the buffer, so it has to start silent.
  std::memset(stream, 0, static_cast<std::size_t>(bytes));
  system->mixer_.Mix(out, frames);
  float volume = system->masterVolume;
  for (int i = 0; i < frames; ++i) out[i] *= volume;
}

void AudioSystem::EndFrame() {
  if (device_ != 0) return;  // the device's thread moves the voices
  // Headless: whole samples of the real time that passed since the last frame.
  double now = Time::realtimeSinceStartup();
  // Both totals are floored, not their difference, so fractions carry over: at 44100 Hz, frames
  // ending at 0.00001, 0.00002 and 0.00003 s reach 0, 0 and 1 samples.
  auto target = static_cast<long long>(std::floor(now * AudioClip::kSampleRate));
  auto done = static_cast<long long>(std::floor(advanced_ * AudioClip::kSampleRate));
  advanced_ = now;
  if (target > done) mixer_.Advance(static_cast<int>(target - done));
}

}  // namespace engine
