#pragma once
// One on/off switch of the settings panel (sound, music, vibration). Its state lives in the prefs
// store under `prefsKey`; until the player first changes it, it follows the settings asset's
// default. The button's label reads "<caption>: On" or "<caption>: Off" in the player's language.
#include <string>

#include "core/ui/vexa_localized_text.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"

namespace KO::Scripts::Ui {

class KoSettingsToggle : public engine::Component {
 public:
  enum class Setting { Sound, Music, Vibration };

  Setting setting = Setting::Sound;  // picks the settings asset's default
  std::string prefsKey;              // e.g. "Settings_Sound"
  std::string captionKey;            // strings key of the caption, e.g. "settings.sound"
  engine::Ref<engine::Text> label;   // the button's label

  bool IsOn() const;
  void Toggle();  // the button's press action

 protected:
  void OnEnable() override;  // refreshes the label, and again on each language switch
  void OnDisable() override;

 private:
  bool DefaultOn() const;
  void Refresh();
  Vexa::VexaCore::Scripts::VexaUi::VexaLanguageListener language_;
};

}  // namespace KO::Scripts::Ui
