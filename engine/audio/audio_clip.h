#pragma once
// A sound: mono samples at 44100 Hz, floats in -1..1. Clips are made by code (content/audio)
// and registered by name, so sources can find them.
//
//   auto beep = AudioClip::Synthesize("beep", 0.2f, [](float t) { return std::sin(t * 2764.6f); });
//   AudioClip::Register(beep);  AudioClip::Find("beep");
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/asset.h"

namespace engine {

class AudioClip : public Asset {
 public:
  static constexpr int kSampleRate = 44100;  // samples per second

  AudioClip(std::string name, std::vector<float> samples) : Asset(std::move(name)), samples_(std::move(samples)) {}

  // `seconds` of `wave(t)`, t in seconds from the start.
  static std::shared_ptr<AudioClip> Synthesize(std::string name, float seconds, const std::function<float(float)>& wave);

  const std::vector<float>& Samples() const { return samples_; }
  float Length() const { return static_cast<float>(samples_.size()) / kSampleRate; }  // seconds

  // The process-wide clip library: later registrations replace earlier ones of the same name.
  static void Register(std::shared_ptr<AudioClip> clip);
  static std::shared_ptr<AudioClip> Find(const std::string& name);

 private:
  std::vector<float> samples_;
};

}  // namespace engine
