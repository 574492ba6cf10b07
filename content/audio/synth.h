#pragma once
// Small synthesis helpers for the game's clips and music: tones, envelopes, repeatable noise, and
// notes written into a buffer that wraps, so a loop's last notes ring on into its first bar.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace content::synth {

inline constexpr float kTwoPi = 6.2831853f;
inline constexpr float kRate = 44100.f;  // samples per second

// Repeatable white noise in -1..1 for sample index i.
inline float NoiseAt(std::uint32_t i) {
  std::uint32_t n = i * 747796405u + 2891336453u;
  n = ((n >> ((n >> 28u) + 4u)) ^ n) * 277803737u;
  return static_cast<float>((n >> 22u) ^ n) / 2147483648.f - 1.f;
}
inline float Noise(float t) {
  return NoiseAt(static_cast<std::uint32_t>(t * kRate));
}

inline float Decay(float t, float seconds) {
  return std::exp(-t / seconds);
}
inline float Tone(float t, float hz) {
  return std::sin(kTwoPi * hz * t);
}

// The frequency of a MIDI note number (69 is A4, 440 Hz).
inline float Hz(int midi) {
  return 440.f * std::pow(2.f, static_cast<float>(midi - 69) / 12.f);
}

// A note that starts at `start` seconds and rings for about `ring` seconds.
inline float Note(float t, float start, float hz, float ring) {
  if (t < start) return 0.f;
  float local = t - start;
  return Tone(local, hz) * Decay(local, ring) * std::fmin(1.f, local * 400.f);
}

// Adds `seconds` of `voice(local time)` into `out` from sample `start`, wrapping at the end.
template <class Voice>
void AddWrapped(std::span<float> out, double startSeconds, float seconds, Voice voice) {
  const std::size_t n = out.size();
  if (n == 0) return;
  const auto first = static_cast<std::size_t>(startSeconds * kRate);
  const auto count = static_cast<std::size_t>(seconds * kRate);
  for (std::size_t i = 0; i < count; ++i) out[(first + i) % n] += voice(static_cast<float>(i) / kRate);
}

}  // namespace content::synth
