/*
 * Plays a one-shot effect through the engine's audio system for each game event; only the strike's
 * coin tick changes pitch, following the length of the combo.
 */
#include "game/flow/ko_game_sounds.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"

namespace {
void Play(const char* clip, float volume = 1.f, float pitch = 1.f) {
  engine::AudioSystem::PlayEffect(clip, volume, pitch);
}
}  // namespace

float KoGameSounds::CoinPitch(int combo) {
  // A combo of 8 gives 7 steps and a rate of 2^(7/12), about 1.5; a combo of 0 or less clamps to 0
  // steps and plays at rate 1.
  const int steps = std::clamp(combo - 1, 0, 12);
  return std::pow(2.f, static_cast<float>(steps) / 12.f);
}

void KoGameSounds::Strike(int combo, bool newStep) {
  Play(kCoinTick, 0.7f, CoinPitch(combo));
  if (newStep) Play(kComboStep, 0.8f);
}

void KoGameSounds::ComboLost(int combo) {
  if (combo >= 2) Play(kComboLost, 0.7f);
}

void KoGameSounds::Continue() {
  Play(kContinue);
}
void KoGameSounds::LoseStinger() {
  Play(kLoseStinger);
}
void KoGameSounds::WinStinger() {
  Play(kWinStinger);
}
void KoGameSounds::ChestOpen() {
  Play(kChestOpen);
}
