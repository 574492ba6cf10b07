// The settings panel, over whatever opened it (the lobby or the pause panel): the sound, music and
// vibration switches and the language, each taking effect at once and kept (KoSettings), and close.
#include "content/screens/screen_style.h"
#include "content/screens/screens.h"
#include "engine/ui/text.h"
#include "game/ui/ko_language_button.h"
#include "game/ui/ko_settings_toggle.h"

namespace content::screens {

using engine::UiNode;
using KO::Scripts::Ui::KoSettingsToggle;

void BuildSettingsPanel(UiNode& canvas, const ScreenLinks& links) {
  UiNode root = FullPanel(canvas, "SettingsUi", kDim).Active(false);
  *links.settings = &root.Object();
  UiNode card = Card(root, "SettingsCard", 600, 900);
  TopLabel(card, "SettingsTitle", Key{"settings.title"}, kTitleSize, 100);

  struct Switch {
    const char* name;
    const char* captionKey;
    KoSettingsToggle::Setting setting;
  };
  const Switch switches[] = {
      {"SettingsSoundToggle", "settings.sound", KoSettingsToggle::Setting::Sound},
      {"SettingsMusicToggle", "settings.music", KoSettingsToggle::Setting::Music},
      {"SettingsVibrationToggle", "settings.vibration", KoSettingsToggle::Setting::Vibration},
  };
  for (int i = 0; i < 3; ++i) {
    UiNode button = MakeButton(card, switches[i].name, "", kSecondary, kInk, {}).At(0, 220 - i * 150.f);
    auto* toggle = button.Object().AddComponent<KoSettingsToggle>();
    toggle->setting = switches[i].setting;
    toggle->captionKey = switches[i].captionKey;
    toggle->label = button.Object().GetComponentInChildren<engine::Text>(true);
    engine::Ref<KoSettingsToggle> ref = toggle;
    button.OnClick([ref] {
      if (ref) ref->Toggle();
    });
  }
  // The language: the label names the language in use, each press steps to the next one.
  UiNode language =
      MakeButton(card, "SettingsLanguageButton", Key{"settings.language"}, kSecondary, kInk, {}).At(0, -230);
  engine::Ref<KO::Scripts::Ui::KoLanguageButton> languageButton =
      language.Object().AddComponent<KO::Scripts::Ui::KoLanguageButton>();
  language.OnClick([languageButton] {
    if (languageButton) languageButton->Next();
  });
  MakeButton(card, "SettingsCloseButton", Key{"settings.close"}, kPositive, kWhite,
             SetActiveLater(links.settings, false))
      .At(0, -380);
}

}  // namespace content::screens
