#pragma once
// A sound: mono samples at 44100 Hz, floats in -1..1. Clips are made by code (content/audio)
// and registered by name, so sources can find them.
//
//   auto beep = AudioClip::Synthesize("beep", 0.2f, [](float t) { return std::sin(t * 2764.6f); });
//   AudioClip::Register(beep);  AudioClip::Find("beep");
//
// A synthesised clip knows its length at once but makes its samples only when first asked for
// them (Samples()), once, from any thread: a run without a sound device never makes them, and a
// run with one makes them on the audio system's worker before they are first played.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/resources/asset.h"

namespace engine {

class AudioClip : public Asset {
 public:
  static constexpr int kSampleRate = 44100;  // samples per second
  // Fills every sample of the clip (already zeroed), called once.
  using Generator = std::function<void(std::span<float>)>;

  // A clip of these samples, made already.
  AudioClip(std::string name, std::vector<float> samples);
  // A clip of `frames` samples that `generate` makes on first use; results are clamped to -1..1.
  AudioClip(std::string name, std::size_t frames, Generator generate);

  // `seconds` of `wave(t)`, t in seconds from the start, made on first use.
  static std::shared_ptr<AudioClip> Synthesize(std::string name, float seconds,
                                               std::function<float(float)> wave);
  // `seconds` of samples written by `generate` in one call, made on first use.
  static std::shared_ptr<AudioClip> Generate(std::string name, float seconds, Generator generate);

  // The samples, made now if they are not yet (thread-safe; later calls return at once).
  const std::vector<float>& Samples() const;
  bool IsMade() const { return made_.load(std::memory_order_acquire); }
  std::size_t FrameCount() const { return frames_; }
  float Length() const { return static_cast<float>(frames_) / kSampleRate; }  // seconds

  // The process-wide clip library: later registrations replace earlier ones of the same name.
  static void Register(std::shared_ptr<AudioClip> clip);
  static std::shared_ptr<AudioClip> Find(const std::string& name);
  // Every registered clip, in name order (a copy: safe to walk from another thread).
  static std::vector<std::shared_ptr<AudioClip>> All();

 private:
  void Make() const;

  std::size_t frames_;
  mutable Generator generate_;
  mutable std::vector<float> samples_;
  mutable std::once_flag once_;
  mutable std::atomic<bool> made_{false};
};

}  // namespace engine
