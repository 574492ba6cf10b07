/*
 * Binds one switch in KoSettings to a button label. A press writes the opposite value and redraws,
 * and the subscription made while enabled redraws after changes made elsewhere.
 */
#include "game/ui/ko_settings_toggle.h"

#include "core/settings/vexa_strings.h"
#include "game/ui/ko_settings.h"

namespace KO::Scripts::Ui {

namespace {
KoSettings::Switch SwitchOf(KoSettingsToggle::Setting s) {
  switch (s) {
    case KoSettingsToggle::Setting::Music:
      return KoSettings::Switch::Music;
    case KoSettingsToggle::Setting::Vibration:
      return KoSettings::Switch::Vibration;
    default:
      return KoSettings::Switch::Sound;
  }
}
}  // namespace

bool KoSettingsToggle::IsOn() const {
  return KoSettings::IsOn(SwitchOf(setting));
}

void KoSettingsToggle::Toggle() {
  KoSettings::Set(SwitchOf(setting), !IsOn());
  Refresh();
}

void KoSettingsToggle::OnEnable() {
  // The callbacks hold a checked reference, so a call arriving after the component is gone does
  // nothing.
  engine::Ref<KoSettingsToggle> self = this;
  changed_ = KoSettings::Changed().Subscribe([self] {
    if (self) self->Refresh();
  });
  language_ = Vexa::VexaCore::Scripts::VexaUi::VexaLanguageListener([self] {
    if (self) self->Refresh();
  });
  // Changes made while disabled were not heard, so the text is rebuilt on enabling.
  Refresh();
}

void KoSettingsToggle::OnDisable() {
  KoSettings::Changed().Unsubscribe(changed_);
  language_.Reset();
}

void KoSettingsToggle::Refresh() {
  if (label)
    label->text = VexaStrings::Format(IsOn() ? "settings.on" : "settings.off", VexaStrings::Get(captionKey));
}

}  // namespace KO::Scripts::Ui
