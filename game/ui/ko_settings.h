#pragma once
// The player's settings: the sound effects, music and vibration switches and the language, kept in
// the prefs store and put into effect at once.
//
//   "Settings_Sound", "Settings_Music", "Settings_Vibration": 1 on, 0 off. Until the player first
//       changes one it follows the settings asset ("VexaGameSettings": defaultSoundOn,
//       defaultMusicOn, defaultVibroOn; on when the asset cannot be read).
//   "Settings_Language": "en" or "ru". Until the player picks one it follows the system locale
//       (LC_ALL, LC_MESSAGES, LANG: Russian when it starts with "ru", English otherwise).
//
// Sound off mutes the audio mixer's effects bus, music off its music bus, vibration off makes
// the haptics drop every request. Apply() puts the stored values into effect (the game scene does
// it as it starts); every change through Set or SetLanguage does it at once.
//
// Changed() is raised after any setting changed; LanguageChanged() after the language changed,
// with the new code, so the screens' texts can follow:
//
//   KoSettings::LanguageChanged().Subscribe([](const std::string& code) { strings.Load(code); });
#include <string>
#include <string_view>

#include "engine/core/event.h"

namespace KO::Scripts::Ui {

class KoSettings {
 public:
  enum class Switch { Sound, Music, Vibration };

  static constexpr const char* kLanguageKey = "Settings_Language";
  static constexpr const char* kEnglish = "en";
  static constexpr const char* kRussian = "ru";

  static const char* PrefsKey(Switch s);  // "Settings_Sound", ...
  static bool IsOn(Switch s);
  static void Set(Switch s, bool on);

  // "en" or "ru". A stored value that is neither reads as the system's language.
  static std::string Language();
  // Stores and applies "en" or "ru"; anything else is an error line and changes nothing.
  static void SetLanguage(std::string_view code);
  // The other language: the settings panel's language button steps through them.
  static std::string NextLanguage();
  // "English", "Русский": each language's name in itself.
  static std::string LanguageName(std::string_view code);
  // The language of a locale string such as "ru_RU.UTF-8": "ru" or "en".
  static std::string LanguageOfLocale(std::string_view locale);
  static std::string SystemLanguage();

  static void Apply();

  static engine::Event<>& Changed();
  static engine::Event<std::string>& LanguageChanged();

 private:
  static bool DefaultOn(Switch s);
};

}  // namespace KO::Scripts::Ui
