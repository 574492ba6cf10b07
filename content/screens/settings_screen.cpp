// The settings panel, over whatever opened it (the lobby or the pause panel): the sound, music and
// vibration switches and the language, each taking effect at once and kept (KoSettings), and close.
#include "content/screens/screen_style.h"
#include "content/screens/screens.h"
#include "engine/ui/text.h"
#include "game/ui/ko_settings_toggle.h"

namespace content::screens {

using engine::UiNode;
using KO::Scripts::Ui::KoSettingsToggle;

void BuildSettingsPanel(UiNode& canvas, const ScreenLinks& links) {
  UiNode root = FullPanel(canvas, "SettingsUi", kDim).Active(false);
  *links.settings = &root.Object();
  UiNode card = Card(root, "SettingsCard", 600, 900);
  TopLabel(card, "SettingsTitle", "Settings", kTitleSize, 100);

  struct Switch {
    const char* name;
    const char* caption;
    KoSettingsToggle::Setting setting;
  };
  const Switch switches[] = {
      {"SettingsSoundToggle", "Sound", KoSettingsToggle::Setting::Sound},
      {"SettingsMusicToggle", "Music", KoSettingsToggle::Setting::Music},
      {"SettingsVibrationToggle", "Vibration", KoSettingsToggle::Setting::Vibration},
      {"SettingsLanguageButton", "Language", KoSettingsToggle::Setting::Language},
  };
  for (int i = 0; i < 4; ++i) {
    UiNode button = MakeButton(card, switches[i].name, switches[i].caption, kSecondary, kInk, {}).At(0, 220 - i * 150.f);
    auto* toggle = button.Object().AddComponent<KoSettingsToggle>();
    toggle->setting = switches[i].setting;
    toggle->caption = switches[i].caption;
    toggle->label = button.Object().GetComponentInChildren<engine::Text>(true);
    engine::Ref<KoSettingsToggle> ref = toggle;
    button.OnClick([ref] {
      if (ref) ref->Toggle();
    });
  }
  MakeButton(card, "SettingsCloseButton", "Close", kPositive, kWhite, SetActiveLater(links.settings, false)).At(0, -380);
}

}  // namespace content::screens
