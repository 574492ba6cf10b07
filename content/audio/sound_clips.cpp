#include "content/audio/sound_clips.h"

#include <cmath>
#include <cstdint>

#include "engine/audio/audio_clip.h"

namespace content {

namespace {
constexpr float kTwoPi = 6.2831853f;

// Repeatable white noise in -1..1 for sample time t.
float Noise(float t) {
  auto n = static_cast<std::uint32_t>(t * 44100.f) * 747796405u + 2891336453u;
  n = ((n >> ((n >> 28u) + 4u)) ^ n) * 277803737u;
  return static_cast<float>((n >> 22u) ^ n) / 2147483648.f - 1.f;
}

float Decay(float t, float seconds) { return std::exp(-t / seconds); }

float Tone(float t, float hz) { return std::sin(kTwoPi * hz * t); }
}  // namespace

void RegisterSoundClips() {
  using engine::AudioClip;
  // A thump under a short crack.
  AudioClip::Register(AudioClip::Synthesize("hit", 0.18f, [](float t) {
    float thump = Tone(t, 110.f - 200.f * t) * Decay(t, 0.05f);
    float crack = Noise(t) * Decay(t, 0.015f);
    return 0.7f * thump + 0.5f * crack;
  }));
  // Crackling debris that thins out.
  AudioClip::Register(AudioClip::Synthesize("break", 0.45f, [](float t) {
    float grain = Noise(t) * (0.5f + 0.5f * Tone(t, 37.f));
    return 0.6f * grain * Decay(t, 0.12f) + 0.3f * Tone(t, 70.f) * Decay(t, 0.08f);
  }));
  // Two quick rising notes.
  AudioClip::Register(AudioClip::Synthesize("pickup", 0.25f, [](float t) {
    float hz = t < 0.09f ? 880.f : 1318.5f;
    float local = t < 0.09f ? t : t - 0.09f;
    return 0.4f * Tone(t, hz) * Decay(local, 0.06f);
  }));
  // A bright chord ringing out.
  AudioClip::Register(AudioClip::Synthesize("chest", 0.9f, [](float t) {
    float chord = Tone(t, 523.25f) + 0.8f * Tone(t, 659.25f) + 0.6f * Tone(t, 783.99f) + 0.3f * Tone(t, 1046.5f);
    return 0.22f * chord * Decay(t, 0.3f) * std::min(1.f, t * 200.f);
  }));
}

}  // namespace content
