#pragma once
// Plays a clip: Play restarts it, PlayOneShot layers another copy, Stop silences every copy.
// Without an audio system (tests without one) nothing sounds and nothing is playing.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace engine {

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.f;  // 0 to 1
  bool loop = false;
  bool playOnAwake = false;  // play when first enabled

  void Play();
  void PlayOneShot(std::shared_ptr<AudioClip> other, float volumeScale = 1.f);
  void Stop();
  bool IsPlaying() const;
  void SetVolume(float v);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<std::uint64_t> voices_;
  bool awoken_ = false;
};

}  // namespace engine
