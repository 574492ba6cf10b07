/*
 * Keeps the player's switches and language in the prefs store, which is read again on every query,
 * so no copy here can go stale. Writers store first, then apply or announce: Set pushes all three
 * switches to audio and haptics and raises Changed, while SetLanguage raises its events only when
 * the effective language differs.
 */
#include "game/ui/ko_settings.h"

#include <cstdlib>

#include "core/settings/vexa_game_settings.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/platform/application/haptics.h"
#include "engine/resources/resources.h"
#include "engine/save/prefs_store.h"

namespace KO::Scripts::Ui {

namespace {
const char* AssetField(KoSettings::Switch s) {
  switch (s) {
    case KoSettings::Switch::Sound:
      return "defaultSoundOn";
    case KoSettings::Switch::Music:
      return "defaultMusicOn";
    case KoSettings::Switch::Vibration:
      return "defaultVibroOn";
  }
  return "defaultSoundOn";
}

bool Known(std::string_view code) {
  return code == KoSettings::kEnglish || code == KoSettings::kRussian;
}
}  // namespace

const char* KoSettings::PrefsKey(Switch s) {
  switch (s) {
    case Switch::Sound:
      return "Settings_Sound";
    case Switch::Music:
      return "Settings_Music";
    case Switch::Vibration:
      return "Settings_Vibration";
  }
  return "Settings_Sound";
}

// Gives the value used while the player has stored none. A missing asset, a missing field or one
// that is not a boolean counts as on.
bool KoSettings::DefaultOn(Switch s) {
  // The loaded asset when the framework has it; before that (or in tests without the framework)
  // the asset's file itself, which the resources cache.
  if (VexaGameSettings::HasInstance() && VexaGameSettings::Instance()->vexaGameSettingsSo) {
    const VexaGameSettingsSo& so = *VexaGameSettings::Instance()->vexaGameSettingsSo;
    switch (s) {
      case Switch::Sound:
        return so.defaultSoundOn;
      case Switch::Music:
        return so.defaultMusicOn;
      case Switch::Vibration:
        return so.defaultVibroOn;
    }
  }
  auto asset = engine::Resources::Load<engine::DataAsset>("VexaGameSettings");
  if (!asset) return true;
  const auto field = asset->Data().find(AssetField(s));
  return field != asset->Data().end() && field->is_boolean() ? field->get<bool>() : true;
}

bool KoSettings::IsOn(Switch s) {
  return engine::PrefsStore::GetInt(PrefsKey(s), DefaultOn(s) ? 1 : 0) != 0;
}

void KoSettings::Set(Switch s, bool on) {
  engine::PrefsStore::SetInt(PrefsKey(s), on ? 1 : 0);
  // Apply reads the switches back from the store, so the write above has to come first. Listeners
  // run last and find the new value already in effect.
  Apply();
  Changed().Raise();
}

std::string KoSettings::Language() {
  std::string stored = engine::PrefsStore::GetString(kLanguageKey, "");
  // An unknown stored code is ignored but not erased.
  return Known(stored) ? stored : SystemLanguage();
}

void KoSettings::SetLanguage(std::string_view code) {
  if (!Known(code)) {
    engine::Log::Errorf("settings: no language '{}' (known: en, ru)", code);
    return;
  }
  // Compared before the write, because Language() reads the same key. If nothing is stored and the
  // system gives "ru", choosing "ru" raises no event, yet it is still stored, so a later change of
  // locale no longer matters.
  const bool changed = Language() != code;
  engine::PrefsStore::SetString(kLanguageKey, code);
  if (!changed) return;
  LanguageChanged().Raise(std::string(code));
  Changed().Raise();
}

std::string KoSettings::NextLanguage() {
  return Language() == kEnglish ? kRussian : kEnglish;
}

std::string KoSettings::LanguageName(std::string_view code) {
  return code == kRussian ? "Русский" : "English";
}

std::string KoSettings::LanguageOfLocale(std::string_view locale) {
  // Only the first two characters count and case matters: "ru_RU.UTF-8" gives "ru", while "RU",
  // "C" or an empty string gives "en".
  return locale.substr(0, 2) == "ru" ? kRussian : kEnglish;
}

// A set variable ends the search even if it names neither language: LC_ALL "C" with LANG
// "ru_RU.UTF-8" gives English.
std::string KoSettings::SystemLanguage() {
  // The first of these that is set and not empty decides, as the C library's own lookup does.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0')
      return LanguageOfLocale(value);
  return kEnglish;
}

void KoSettings::Apply() {
  engine::AudioSystem::SetBusMuted(engine::AudioBus::Effects, !IsOn(Switch::Sound));
  engine::AudioSystem::SetBusMuted(engine::AudioBus::Music, !IsOn(Switch::Music));
  engine::Haptics::SetEnabled(IsOn(Switch::Vibration));
}

engine::Event<>& KoSettings::Changed() {
  // Created on first call, so subscribing works even during static initialisation.
  static engine::Event<> event;
  return event;
}

engine::Event<std::string>& KoSettings::LanguageChanged() {
  static engine::Event<std::string> event;
  return event;
}

}  // namespace KO::Scripts::Ui
