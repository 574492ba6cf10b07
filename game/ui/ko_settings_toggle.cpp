#include "game/ui/ko_settings_toggle.h"

#include "core/vexa_game_settings.h"
#include "core/vexa_strings.h"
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
  engine::PrefsStore::SetInt(prefsKey, IsOn() ? 0 : 1);
  Refresh();
}

void KoSettingsToggle::OnEnable() {
  engine::Ref<KoSettingsToggle> self(this);
  language_ = Vexa::VexaCore::Scripts::VexaUi::VexaLanguageListener([self] {
    if (self) self->Refresh();
  });
  Refresh();
}

void KoSettingsToggle::OnDisable() {
  language_.Reset();
}

void KoSettingsToggle::Refresh() {
  if (label)
    label->text = VexaStrings::Format(IsOn() ? "settings.on" : "settings.off", VexaStrings::Get(captionKey));
}

}  // namespace KO::Scripts::Ui
