// What the desktop and browser back ends of AudioSystem share: the running system, the settings'
// bus mutes, effects by name and the gains (the mutes and the fade to silence while paused). Each
// back end has its own device code (audio_system.cpp, platform/web/web_audio_system.cpp).
#include <algorithm>
#include <array>

#include "engine/audio/audio_system.h"
#include "engine/core/trace.h"

namespace engine {

namespace {
std::array<bool, kAudioBusCount> g_muted{false, false};
}  // namespace

AudioSystem*& AudioSystem::CurrentSlot() {
  static AudioSystem* current = nullptr;
  return current;
}

AudioSystem* AudioSystem::Current() {
  return CurrentSlot();
}

void AudioSystem::SetBusMuted(AudioBus bus, bool muted) {
  g_muted[static_cast<std::size_t>(bus)] = muted;
  if (AudioSystem* current = CurrentSlot()) current->mixer_.SetBusGain(bus, muted ? 0.f : 1.f);
}

bool AudioSystem::IsBusMuted(AudioBus bus) {
  return g_muted[static_cast<std::size_t>(bus)];
}

void AudioSystem::PlayEffect(const std::string& clipName, float volume, float pitch) {
  AudioSystem* current = CurrentSlot();
  if (current == nullptr) return;
  auto clip = AudioClip::Find(clipName);
  if (!clip) return;
  current->mixer_.Play(std::move(clip), volume, false, AudioBus::Effects, pitch);
  if (Trace::Enabled())
    Trace::Write("sound", {{"clip", clipName}, {"pitch", pitch}, {"heard", !IsBusMuted(AudioBus::Effects)}});
}

void AudioSystem::ApplyGains(float seconds) {
  for (std::size_t b = 0; b < g_muted.size(); ++b)
    mixer_.SetBusGain(static_cast<AudioBus>(b), g_muted[b] ? 0.f : 1.f);
  const float target = Engine::HasCurrent() && Engine::Current().IsPaused() ? 0.f : 1.f;
  const float step = seconds / kPauseFadeSeconds;
  pauseGain_ =
      pauseGain_ < target ? std::min(target, pauseGain_ + step) : std::max(target, pauseGain_ - step);
  if (seconds <= 0.f) pauseGain_ = target;
  mixer_.SetMasterGain(pauseGain_);
}

}  // namespace engine
