/*
 * Derives a switch's state from a stored integer, with the settings asset's default as the
 * fallback, and rewrites the label on enabling and after each press.
 */
#include "game/ui/ko_settings_toggle.h"

#include "core/vexa_game_settings.h"
#include "engine/save/prefs_store.h"

namespace KO::Scripts::Ui {

bool KoSettingsToggle::DefaultOn() const {
  // The settings are read, never created from here.
  if (!VexaGameSettings::HasInstance() || !VexaGameSettings::Instance()->vexaGameSettingsSo) return true;
  const VexaGameSettingsSo& so = *VexaGameSettings::Instance()->vexaGameSettingsSo;
  switch (setting) {
    case Setting::Sound: return so.defaultSoundOn;
    case Setting::Music: return so.defaultMusicOn;
    case Setting::Vibration: return so.defaultVibroOn;
  }
  return true;
}

bool KoSettingsToggle::IsOn() const { return engine::PrefsStore::GetInt(prefsKey, DefaultOn() ? 1 : 0) != 0; }

void KoSettingsToggle::Toggle() {
  // Inverts the effective state, not just a stored one: with nothing stored and a default of on,
  // the first press writes 0.
  engine::PrefsStore::SetInt(prefsKey, IsOn() ? 0 : 1);
  Refresh();
}

void KoSettingsToggle::OnEnable() { Refresh(); }

void KoSettingsToggle::Refresh() {
  if (label) label->text = caption + (IsOn() ? ": On" : ": Off");
}

}  // namespace KO::Scripts::Ui
