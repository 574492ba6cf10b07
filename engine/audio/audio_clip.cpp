/*
 * Holds audio clips whose samples are either given at construction or generated on the first call
 * of Samples, and keeps a library of clips by name. The library and the first generation may both
 * be reached from several threads: a mutex guards the one, a once-flag the other.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {
struct Library {
  std::mutex mutex;  // the audio system's worker reads it while the main thread may register
  std::map<std::string, std::shared_ptr<AudioClip>> clips;
};
Library& TheLibrary() {
  static Library library;
  return library;
}

// Drops a partial frame; a negative length gives 0 frames.
std::size_t FramesOf(float seconds) {
  return static_cast<std::size_t>(std::max(0.f, seconds) * AudioClip::kSampleRate);
}
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : Asset(std::move(name)), frames_(samples.size()), samples_(std::move(samples)) {
  // Uses up the once-flag, so Make can't overwrite the given samples.
  std::call_once(once_, [] {});
  made_.store(true, std::memory_order_release);
}

AudioClip::AudioClip(std::string name, std::size_t frames, Generator generate)
    : Asset(std::move(name)), frames_(frames), generate_(std::move(generate)) {}

std::shared_ptr<AudioClip> AudioClip::Synthesize(std::string name, float seconds,
                                                 std::function<float(float)> wave) {
  return Generate(std::move(name), seconds, [wave = std::move(wave)](std::span<float> out) {
    // The wave receives time in seconds: frame kSampleRate / 2 gets 0.5.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = wave(static_cast<float>(i) / kSampleRate);
  });
}

std::shared_ptr<AudioClip> AudioClip::Generate(std::string name, float seconds, Generator generate) {
  return std::make_shared<AudioClip>(std::move(name), FramesOf(seconds), std::move(generate));
}

const std::vector<float>& AudioClip::Samples() const {
  // Concurrent first callers wait here until one has run Make; later calls skip the once-flag.
  if (!made_.load(std::memory_order_acquire)) std::call_once(once_, [this] { Make(); });
  return samples_;
}

void AudioClip::Make() const {
  // Starts from silence, so frames the generator leaves untouched stay 0.
  samples_.assign(frames_, 0.f);
  if (generate_) generate_(std::span<float>(samples_));
  for (float& s : samples_) s = std::clamp(s, -1.f, 1.f);
  generate_ = nullptr;  // whatever it captured is no longer needed
  // Set last: a thread that reads true must also see the finished, clamped samples.
  made_.store(true, std::memory_order_release);
}

void AudioClip::Register(std::shared_ptr<AudioClip> clip) {
  if (!clip) return;
  Library& library = TheLibrary();
  std::lock_guard lock(library.mutex);
  // Replaces a clip of the same name; holders of the old one keep it alive.
  library.clips[clip->Name()] = std::move(clip);
}

std::shared_ptr<AudioClip> AudioClip::Find(const std::string& name) {
  Library& library = TheLibrary();
  std::lock_guard lock(library.mutex);
  auto it = library.clips.find(name);
  return it == library.clips.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<AudioClip>> AudioClip::All() {
  Library& library = TheLibrary();
  std::lock_guard lock(library.mutex);
  std::vector<std::shared_ptr<AudioClip>> all;
  all.reserve(library.clips.size());
  // Copied under the lock, in name order, so callers can walk the list without holding it.
  for (const auto& [name, clip] : library.clips) all.push_back(clip);
  return all;
}

}  // namespace engine
