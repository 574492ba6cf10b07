#include "content/audio/sound_clips.h"

#include <algorithm>
#include <cmath>

#include "content/audio/synth.h"
#include "engine/audio/audio_clip.h"
#include "game/flow/ko_game_sounds.h"

namespace content {

using namespace synth;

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
    float chord =
        Tone(t, 523.25f) + 0.8f * Tone(t, 659.25f) + 0.6f * Tone(t, 783.99f) + 0.3f * Tone(t, 1046.5f);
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
    float chord = Note(t, 0.36f, 1046.5f, 0.4f) + 0.8f * Note(t, 0.36f, 783.99f, 0.4f) +
                  0.6f * Note(t, 0.36f, 659.25f, 0.4f);
    return 0.25f * run + 0.2f * chord;
  }));

  // What the player does and earns.
  // A button: a soft, short wooden tick.
  AudioClip::Register(AudioClip::Synthesize(KoGameSounds::kButtonPress, 0.07f, [](float t) {
    return 0.35f * Tone(t, 1250.f) * Decay(t, 0.012f) + 0.25f * Tone(t, 420.f) * Decay(t, 0.02f) +
           0.08f * Noise(t) * Decay(t, 0.004f);
  }));
  // A coin: two bright partials, a G6 with its ring; played higher as the combo grows.
  AudioClip::Register(AudioClip::Synthesize(KoGameSounds::kCoinTick, 0.2f, [](float t) {
    return (0.3f * Tone(t, 1568.f) + 0.15f * Tone(t, 2349.3f)) * Decay(t, 0.06f) * std::min(1.f, t * 800.f);
  }));
  // A new combo step: a quick rising fifth and octave with a shimmer.
  AudioClip::Register(AudioClip::Synthesize(KoGameSounds::kComboStep, 0.45f, [](float t) {
    float notes =
        Note(t, 0.f, 659.25f, 0.08f) + Note(t, 0.05f, 987.77f, 0.08f) + Note(t, 0.1f, 1318.5f, 0.16f);
    return 0.3f * notes + 0.05f * Tone(t, 2637.f) * Decay(t, 0.12f) * (0.5f + 0.5f * Tone(t, 14.f));
  }));
  // The combo lost: a soft tone sliding down a fifth and fading.
  AudioClip::Register(AudioClip::Synthesize(KoGameSounds::kComboLost, 0.45f, [](float t) {
    const float phase = kTwoPi * (440.f * t - 125.f * t * t);  // 440 Hz falling 250 Hz a second
    return 0.3f * (std::sin(phase) + 0.3f * std::sin(2.f * phase)) * Decay(t, 0.15f) *
           std::min(1.f, t * 200.f);
  }));
  // A continue: a rising sweep into a bright major chord.
  AudioClip::Register(AudioClip::Synthesize(KoGameSounds::kContinue, 0.8f, [](float t) {
    const float sweep = t < 0.2f ? std::sin(kTwoPi * (300.f * t + 1500.f * t * t)) * (t / 0.2f) * 0.25f : 0.f;
    const float chord =
        Note(t, 0.2f, 523.25f, 0.25f) + Note(t, 0.2f, 659.25f, 0.25f) + Note(t, 0.2f, 783.99f, 0.3f);
    return sweep + 0.2f * chord;
  }));
  // The lose panel: three falling minor notes over a low thud.
  AudioClip::Register(AudioClip::Synthesize(KoGameSounds::kLoseStinger, 1.3f, [](float t) {
    const float notes =
        Note(t, 0.f, 329.63f, 0.18f) + Note(t, 0.22f, 261.63f, 0.18f) + Note(t, 0.44f, 220.f, 0.5f);
    const float under = Note(t, 0.44f, 110.f, 0.4f) + 0.5f * Note(t, 0.44f, 164.81f, 0.4f);
    return 0.28f * notes + 0.2f * under;
  }));
  // The win panel: a major arpeggio up to a bright held chord with a sparkle.
  AudioClip::Register(AudioClip::Synthesize(KoGameSounds::kWinStinger, 1.5f, [](float t) {
    const float run = Note(t, 0.f, 523.25f, 0.09f) + Note(t, 0.09f, 659.25f, 0.09f) +
                      Note(t, 0.18f, 783.99f, 0.09f) + Note(t, 0.27f, 1046.5f, 0.12f);
    const float chord = Note(t, 0.4f, 1046.5f, 0.5f) + 0.8f * Note(t, 0.4f, 783.99f, 0.5f) +
                        0.7f * Note(t, 0.4f, 659.25f, 0.5f) + 0.6f * Note(t, 0.4f, 523.25f, 0.5f);
    const float sparkle =
        t > 0.4f ? 0.05f * Tone(t, 3136.f) * Decay(t - 0.4f, 0.2f) * (0.5f + 0.5f * Tone(t, 18.f)) : 0.f;
    return 0.24f * run + 0.15f * chord + sparkle;
  }));
  // A chest: a lid's knock, a glissando of sparkles and a ringing chord.
  AudioClip::Register(AudioClip::Synthesize(KoGameSounds::kChestOpen, 1.4f, [](float t) {
    const float knock = 0.5f * Tone(t, 140.f - 80.f * t) * Decay(t, 0.04f);
    float sparkles = 0.f;
    for (int i = 0; i < 8; ++i) {
      const float at = 0.08f + 0.045f * static_cast<float>(i);
      sparkles += Note(t, at, 1046.5f * std::pow(2.f, static_cast<float>(i) * 2.f / 12.f), 0.06f);
    }
    const float chord = Note(t, 0.45f, 523.25f, 0.45f) + 0.8f * Note(t, 0.45f, 659.25f, 0.45f) +
                        0.6f * Note(t, 0.45f, 783.99f, 0.45f) + 0.3f * Note(t, 0.45f, 1046.5f, 0.45f);
    return knock + 0.12f * sparkles + 0.2f * chord;
  }));
}

}  // namespace content
