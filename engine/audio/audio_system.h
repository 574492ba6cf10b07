#pragma once
// Sound output. Headless runs open no device and only advance the voices by the frame's real
// (simulated) time, never making a clip's samples; a window opens SDL's default device at 44100 Hz
// mono floats, mixes in SDL's audio thread, and makes every registered clip's samples once on a
// worker thread at start-up (the effects first, so the first button press is ready). If no device
// opens, the game goes on silently.
//
// While the application is paused (focus lost, minimised, an advertisement on screen) the game
// is silent: the master gain falls to 0 within kPauseFadeSeconds and comes back after. A muted
// bus (the settings' sound and music switches) stays muted for the rest of the process, across
// engines, until unmuted.
#include <atomic>
#include <memory>
#include <thread>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/music_player.h"
#include "engine/engine.h"

namespace engine {

class AudioSystem : public EngineSystem {
 public:
  static constexpr float kPauseFadeSeconds = 0.1f;

  // With `device` false nothing is opened (headless, tests).
  explicit AudioSystem(bool device);
  ~AudioSystem() override;

  // The running engine's audio, or null.
  static AudioSystem* Current();
  AudioMixer& Mixer() { return mixer_; }
  MusicPlayer& Music() { return music_; }
  bool HasDevice() const { return device_ != 0; }
  // 0 silences everything, 1 is full volume.
  float masterVolume = 1.f;

  // The settings' switches: a muted bus is silent (what plays on it goes on, unheard).
  static void SetBusMuted(AudioBus bus, bool muted);
  static bool IsBusMuted(AudioBus bus);

  // Plays a registered clip on the effects bus of the running engine's audio; nothing when there
  // is none or no clip has that name. Traced as kind "sound" with "clip", "pitch" and "heard"
  // (false while the effects bus is muted).
  static void PlayEffect(const std::string& clipName, float volume = 1.f, float pitch = 1.f);

  void EndFrame() override;
  void Shutdown() override;

 private:
  // The running engine's audio; each back end sets it in its constructor.
  static AudioSystem*& CurrentSlot();
  static void Callback(void* self, unsigned char* stream, int bytes);
  void MakeClipsInBackground();
  void ApplyGains(float seconds);

  AudioMixer mixer_;
  MusicPlayer music_{mixer_};
  unsigned device_ = 0;
  double advanced_ = 0;  // seconds of real time already advanced headless
  float pauseGain_ = 1.f;
  std::thread maker_;
  std::atomic<bool> stopMaking_{false};
};

}  // namespace engine
