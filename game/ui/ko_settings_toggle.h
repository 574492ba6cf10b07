#pragma once
// One switch of the settings panel: sound, music or vibration, on or off. The state lives in
// KoSettings, which stores it in the prefs store and puts it into effect; the button's label reads
// "<caption>: On" or "<caption>: Off" in the player's language and follows changes made anywhere
// while the panel is open, also a language switch.
#include <string>

#include "core/ui/vexa_localized_text.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"

namespace KO::Scripts::Ui {

class KoSettingsToggle : public engine::Component {
 public:
  enum class Setting { Sound, Music, Vibration };

  Setting setting = Setting::Sound;
  std::string captionKey;           // strings key of the caption, e.g. "settings.sound"
  engine::Ref<engine::Text> label;  // the button's label

  bool IsOn() const;
  void Toggle();  // the button's press action

 protected:
  void OnEnable() override;  // refreshes the label, follows setting and language changes
  void OnDisable() override;

 private:
  void Refresh();
  engine::SubscriptionId changed_ = 0;
  Vexa::VexaCore::Scripts::VexaUi::VexaLanguageListener language_;
};

}  // namespace KO::Scripts::Ui
