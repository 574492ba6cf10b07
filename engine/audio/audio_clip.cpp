/*
 * Builds clips by sampling a function, and keeps registered ones in a map by name that shares
 * ownership of them.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<AudioClip>>& Library() {
  // Built on first use, so it exists even for a call made during static initialisation.
  static std::map<std::string, std::shared_ptr<AudioClip>> library;
  return library;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Synthesize(std::string name, float seconds,
                                                 const std::function<float(float)>& wave) {
  // A fraction of a sample is dropped: 0.2 s gives 8820 samples, and a negative length gives an
  // empty clip.
  auto n = static_cast<std::size_t>(std::max(0.f, seconds) * kSampleRate);
  std::vector<float> samples(n);
  for (std::size_t i = 0; i < n; ++i)
    samples[i] = std::clamp(wave(static_cast<float>(i) / kSampleRate), -1.f, 1.f);
  return std::make_shared<AudioClip>(std::move(name), std::move(samples));
}

void AudioClip::Register(std::shared_ptr<AudioClip> clip) {
  if (clip) Library()[clip->Name()] = std::move(clip);
}

std::shared_ptr<AudioClip> AudioClip::Find(const std::string& name) {
  auto it = Library().find(name);
  return it == Library().end() ? nullptr : it->second;
}

}  // namespace engine
