#pragma once
// The game's sounds by what happens, all on the effects bus (so the sound switch silences them),
// and the names of the clips and music tracks content/audio registers. Nothing sounds without an
// audio system or when a clip is missing.
class KoGameSounds {
 public:
  static constexpr const char* kButtonPress = "ButtonPress";
  static constexpr const char* kCoinTick = "CoinTick";
  static constexpr const char* kComboStep = "ComboStep";
  static constexpr const char* kComboLost = "ComboLost";
  static constexpr const char* kContinue = "Continue";
  static constexpr const char* kLoseStinger = "LoseStinger";
  static constexpr const char* kWinStinger = "WinStinger";
  static constexpr const char* kChestOpen = "ChestOpen";
  static constexpr const char* kLobbyMusic = "MusicLobby";
  static constexpr const char* kRunMusic = "MusicRun";

  // A strike that made a combo of `combo` (1 for the first): the coin tick for its gold, a
  // semitone higher for each strike of the combo up to an octave, and the combo's new step when
  // `newStep`.
  static void Strike(int combo, bool newStep);
  // The playback rate of the coin tick at a combo length: 1 for the first strike, 2 from 13 on.
  static float CoinPitch(int combo);
  // A combo of `combo` strikes ended by a missed enemy (nothing for a combo shorter than 2).
  static void ComboLost(int combo);
  static void Continue();
  static void LoseStinger();
  static void WinStinger();
  static void ChestOpen();
};
