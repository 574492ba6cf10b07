#include "content/audio/sound_clips.h"

#include <algorithm>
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

// A note that starts at `start` seconds and rings for about `ring` seconds.
float Note(float t, float start, float hz, float ring) {
  if (t < start) return 0.f;
  float local = t - start;
  return Tone(local, hz) * Decay(local, ring) * std::min(1.f, local * 400.f);
}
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

  // The gameplay sounds, named after what happens.
  // A strike: a blade's swish sweeping down into a solid thump.
  AudioClip::Register(AudioClip::Synthesize("Strike", 0.22f, [](float t) {
    float swish = Noise(t) * std::sin(kTwoPi * 900.f * t * (1.f - t)) * Decay(t, 0.04f);
    float thump = Tone(t, 150.f - 300.f * t) * (t > 0.03f ? Decay(t - 0.03f, 0.05f) : 0.f);
    return 0.45f * swish + 0.7f * thump;
  }));
  // A skeleton falling apart: a burst of dry bone clicks, each a little later and quieter.
  AudioClip::Register(AudioClip::Synthesize("Break", 0.5f, [](float t) {
    float clicks = 0.f;
    for (int i = 0; i < 7; ++i) {
      float at = 0.055f * static_cast<float>(i) + 0.012f * static_cast<float>(i % 3);
      if (t >= at) clicks += Noise(t) * Decay(t - at, 0.008f) * (1.f - 0.11f * static_cast<float>(i));
      clicks += 0.3f * Note(t, at, 1400.f + 260.f * static_cast<float>(i % 4), 0.01f);
    }
    return 0.55f * clicks;
  }));
  // A boost: a quick rising three-note chime over a breath of air.
  AudioClip::Register(AudioClip::Synthesize("Pickup", 0.35f, [](float t) {
    float notes = Note(t, 0.f, 784.f, 0.07f) + Note(t, 0.06f, 1046.5f, 0.07f) + Note(t, 0.12f, 1568.f, 0.12f);
    return 0.35f * notes + 0.08f * Noise(t) * Decay(t, 0.1f);
  }));
  // Running into a barrier: a low wooden thud with a crunch.
  AudioClip::Register(AudioClip::Synthesize("BarrierHit", 0.4f, [](float t) {
    float thud = Tone(t, 85.f - 60.f * t) * Decay(t, 0.09f);
    float crunch = Noise(t) * (0.6f + 0.4f * Tone(t, 23.f)) * Decay(t, 0.06f);
    return 0.8f * thud + 0.45f * crunch;
  }));
  // Crossing the finish: a rising fanfare ending on a held chord.
  AudioClip::Register(AudioClip::Synthesize("Win", 1.2f, [](float t) {
    float run = Note(t, 0.f, 523.25f, 0.1f) + Note(t, 0.12f, 659.25f, 0.1f) + Note(t, 0.24f, 783.99f, 0.1f);
    float chord = Note(t, 0.36f, 1046.5f, 0.4f) + 0.8f * Note(t, 0.36f, 783.99f, 0.4f) + 0.6f * Note(t, 0.36f, 659.25f, 0.4f);
    return 0.25f * run + 0.2f * chord;
  }));
}

}  // namespace content
