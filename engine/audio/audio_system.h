#pragma once
// Sound output. Headless runs open no device and only advance the voices by the frame's real
// (simulated) time; a window opens SDL's default device at 44100 Hz mono floats and mixes in
// SDL's audio thread. If no device opens, the game goes on silently.
#include <memory>

#include "engine/audio/audio_mixer.h"
#include "engine/engine.h"

namespace engine {

class AudioSystem : public EngineSystem {
 public:
  // With `device` false nothing is opened (headless, tests).
  explicit AudioSystem(bool device);
  ~AudioSystem() override;

  // The running engine's audio, or null.
  static AudioSystem* Current();
  AudioMixer& Mixer() { return mixer_; }
  bool HasDevice() const { return device_ != 0; }
  // 0 silences everything, 1 is full volume.
  float masterVolume = 1.f;

  void EndFrame() override;
  void Shutdown() override;

 private:
  static void Callback(void* self, unsigned char* stream, int bytes);
  AudioMixer mixer_;
  unsigned device_ = 0;
  double advanced_ = 0;  // seconds of real time already advanced headless
};

}  // namespace engine
