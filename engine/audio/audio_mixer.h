#pragma once
// The voices that are sounding and their sum. With a sound device SDL's audio thread pulls
// mixed samples; without one (headless) the frame advances the voices by the time that passed,
// so "is it still playing" has the same answer either way. One lock guards the voices.
//
// Every voice plays on a bus: effects (what the player does and sees) or music. Each bus has a
// gain, so the settings can mute one without stopping what plays on it; the master gain sits over
// both (0 while the application is paused). A voice's pitch is a playback rate: 2 sounds an
// octave up and lasts half as long.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

enum class AudioBus { Effects, Music };
inline constexpr int kAudioBusCount = 2;

class AudioMixer {
 public:
  // Starts a voice; returns its id (never 0). With MakesSamples the clip's samples are made now
  // (they usually are already); without, a clip that was never made stays unmade.
  std::uint64_t Play(std::shared_ptr<AudioClip> clip, float volume, bool loop,
                     AudioBus bus = AudioBus::Effects, float pitch = 1.f);
  void Stop(std::uint64_t voice);
  bool IsPlaying(std::uint64_t voice) const;
  void SetVolume(std::uint64_t voice, float volume);
  int VoiceCount() const;
  int VoiceCount(AudioBus bus) const;

  // 0 silences the bus, 1 is full volume.
  void SetBusGain(AudioBus bus, float gain);
  float BusGain(AudioBus bus) const;
  void SetMasterGain(float gain);
  float MasterGain() const;

  // True when voices are heard (a sound device): Play makes the clip's samples first.
  void SetMakesSamples(bool makes) { makesSamples_ = makes; }

  // Adds `frames` mono samples of every voice into `out` (already cleared), advancing them.
  void Mix(float* out, int frames);
  // Advances every voice by `frames` without producing sound.
  void Advance(int frames);

 private:
  struct Voice {
    std::uint64_t id;
    std::shared_ptr<AudioClip> clip;
    double position;  // next sample, fractional when the pitch is not 1
    float volume;
    bool loop;
    AudioBus bus;
    float pitch;
  };
  void Step(float* out, int frames);
  static void MixVoice(Voice& v, float* out, int frames, float gain);
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::array<float, kAudioBusCount> busGain_{1.f, 1.f};
  float masterGain_ = 1.f;
  bool makesSamples_ = false;
  std::uint64_t nextId_ = 1;
};

}  // namespace engine
