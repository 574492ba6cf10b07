#include "content/audio/music_tracks.h"

#include <array>
#include <cmath>
#include <span>

#include "content/audio/synth.h"
#include "engine/audio/audio_clip.h"
#include "game/flow/ko_game_sounds.h"

namespace content {

namespace {
using namespace synth;

// Chords as MIDI notes, root first.
using Chord = std::array<int, 3>;

// A soft pad: a few harmonics under slow attack and release.
float Pad(float t, float hz, float length) {
  const float attack = std::fmin(1.f, t / 0.25f);
  const float release = std::fmin(1.f, std::fmax(0.f, (length - t) / 0.3f));
  return (Tone(t, hz) + 0.4f * Tone(t, 2.f * hz) + 0.15f * Tone(t, 3.f * hz)) * attack * release;
}

// A plucked string: bright at first, then the fundamental alone.
float Pluck(float t, float hz, float ring) {
  return (Tone(t, hz) * Decay(t, ring) + 0.35f * Tone(t, 2.f * hz) * Decay(t, ring * 0.3f)) *
         std::fmin(1.f, t * 300.f);
}

// A round bass note.
float Bass(float t, float hz, float ring) {
  return (Tone(t, hz) + 0.45f * Tone(t, 2.f * hz) + 0.2f * Tone(t, 3.f * hz)) * Decay(t, ring) *
         std::fmin(1.f, t * 200.f);
}

// A kick: a sine falling from 130 to 45 Hz (its phase integrated) with a short click.
float Kick(float t) {
  const float k = 18.f;  // how fast the pitch falls
  const float phase = kTwoPi * (45.f * t + (130.f - 45.f) * (1.f - std::exp(-k * t)) / k);
  return std::sin(phase) * Decay(t, 0.16f) + 0.3f * Noise(t) * Decay(t, 0.003f);
}

float Snare(float t) {
  return 0.7f * Noise(t + 0.37f) * Decay(t, 0.07f) + 0.4f * Tone(t, 185.f) * Decay(t, 0.04f);
}

// A hat: the difference of neighbouring noise samples, all highs.
float Hat(float t) {
  const auto i = static_cast<std::uint32_t>(t * kRate) + 90001u;
  return (NoiseAt(i) - NoiseAt(i + 1)) * 0.5f * Decay(t, 0.022f);
}

void Lobby(std::span<float> out) {
  constexpr float beat = 60.f / 96.f;
  constexpr std::array<Chord, 4> chords{{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
  for (int bar = 0; bar < 4; ++bar) {
    const Chord& c = chords[static_cast<std::size_t>(bar)];
    const double at = bar * 4.0 * beat;
    for (int note : c)
      AddWrapped(out, at, 4.f * beat + 0.3f,
                 [hz = Hz(note)](float t) { return 0.05f * Pad(t, hz, 4.f * beat + 0.3f); });
    // The bass on beats one and three, an octave and more below.
    for (int b : {0, 2})
      AddWrapped(out, at + b * beat, 1.5f,
                 [hz = Hz(c[0] - 24)](float t) { return 0.16f * Bass(t, hz, 0.45f); });
    // A rising and falling arpeggio in eighths, the top an octave up.
    constexpr std::array<int, 8> pattern{0, 1, 2, 4, 3, 2, 1, 2};
    for (int e = 0; e < 8; ++e) {
      const int step = pattern[static_cast<std::size_t>(e)];
      const int note =
          step < 3 ? c[static_cast<std::size_t>(step)] + 12 : c[static_cast<std::size_t>(step - 3)] + 24;
      AddWrapped(out, at + e * beat / 2.0, 0.9f,
                 [hz = Hz(note)](float t) { return 0.08f * Pluck(t, hz, 0.28f); });
    }
    // A soft kick on one and three, a shaker on the off-beats.
    for (int b : {0, 2}) AddWrapped(out, at + b * beat, 0.5f, [](float t) { return 0.22f * Kick(t); });
    for (int b = 0; b < 4; ++b)
      AddWrapped(out, at + (b + 0.5) * beat, 0.12f, [](float t) { return 0.06f * Hat(t); });
  }
}

void Run(std::span<float> out) {
  constexpr float beat = 60.f / 128.f;
  constexpr std::array<Chord, 4> chords{{{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}}};
  for (int bar = 0; bar < 4; ++bar) {
    const Chord& c = chords[static_cast<std::size_t>(bar)];
    const double at = bar * 4.0 * beat;
    for (int b = 0; b < 4; ++b) {
      AddWrapped(out, at + b * beat, 0.45f, [](float t) { return 0.34f * Kick(t); });
      if (b % 2 == 1) AddWrapped(out, at + b * beat, 0.3f, [](float t) { return 0.2f * Snare(t); });
    }
    for (int e = 0; e < 8; ++e) {
      AddWrapped(out, at + (e + 0.5) * beat / 2.0, 0.1f, [](float t) { return 0.07f * Hat(t); });
      // Driving eighths of bass, the root with an octave jump on the last of each beat.
      const int note = c[0] - 24 + (e % 2 == 1 ? 12 : 0);
      AddWrapped(out, at + e * beat / 2.0, beat / 2.f,
                 [hz = Hz(note)](float t) { return 0.15f * Bass(t, hz, 0.12f); });
    }
    // The lead: sixteenths up the chord and back, a plucked line over the beat.
    constexpr std::array<int, 8> pattern{0, 1, 2, 3, 2, 1, 0, 1};
    for (int s = 0; s < 16; ++s) {
      const int step = pattern[static_cast<std::size_t>(s % 8)];
      const int note = step < 3 ? c[static_cast<std::size_t>(step)] + 12 : c[0] + 24;
      AddWrapped(out, at + s * beat / 4.0, 0.4f,
                 [hz = Hz(note)](float t) { return 0.06f * Pluck(t, hz, 0.12f); });
    }
    for (int note : c)
      AddWrapped(out, at, 4.f * beat, [hz = Hz(note)](float t) { return 0.025f * Pad(t, hz, 4.f * beat); });
  }
}
}  // namespace

void RegisterMusicTracks() {
  using engine::AudioClip;
  AudioClip::Register(AudioClip::Generate(KoGameSounds::kLobbyMusic, 16.f * 60.f / 96.f, Lobby));
  AudioClip::Register(AudioClip::Generate(KoGameSounds::kRunMusic, 16.f * 60.f / 128.f, Run));
}

}  // namespace content
