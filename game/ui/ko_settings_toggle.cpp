#include "game/ui/ko_settings_toggle.h"

#include "game/ui/ko_settings.h"

namespace KO::Scripts::Ui {

namespace {
KoSettings::Switch SwitchOf(KoSettingsToggle::Setting s) {
  switch (s) {
    case KoSettingsToggle::Setting::Music: return KoSettings::Switch::Music;
    case KoSettingsToggle::Setting::Vibration: return KoSettings::Switch::Vibration;
    default: return KoSettings::Switch::Sound;
  }
}
}  // namespace

bool KoSettingsToggle::IsOn() const { return setting == Setting::Language || KoSettings::IsOn(SwitchOf(setting)); }

void KoSettingsToggle::Toggle() {
  if (setting == Setting::Language) KoSettings::SetLanguage(KoSettings::NextLanguage());
  else KoSettings::Set(SwitchOf(setting), !IsOn());
  Refresh();
}

void KoSettingsToggle::OnEnable() {
  engine::Ref<KoSettingsToggle> self = this;
  changed_ = KoSettings::Changed().Subscribe([self] {
    if (self) self->Refresh();
  });
  Refresh();
}

void KoSettingsToggle::OnDisable() { KoSettings::Changed().Unsubscribe(changed_); }

void KoSettingsToggle::Refresh() {
  if (!label) return;
  if (setting == Setting::Language) label->text = caption + ": " + KoSettings::LanguageName(KoSettings::Language());
  else label->text = caption + (IsOn() ? ": On" : ": Off");
}

}  // namespace KO::Scripts::Ui
