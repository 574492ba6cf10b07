#pragma once
// One switch of the settings panel: sound, music, vibration (on/off) or the language (steps
// through the languages). The state lives in KoSettings, which stores it in the prefs store and
// puts it into effect; the button's label reads "<caption>: On", "<caption>: Off" or
// "<caption>: English" and follows changes made anywhere while the panel is open.
#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"

namespace KO::Scripts::Ui {

class KoSettingsToggle : public engine::Component {
 public:
  enum class Setting { Sound, Music, Vibration, Language };

  Setting setting = Setting::Sound;
  std::string caption;              // e.g. "Sound"
  engine::Ref<engine::Text> label;  // the button's label

  // For the switches: on or off (the language reads as on).
  bool IsOn() const;
  void Toggle();  // the button's press action

 protected:
  void OnEnable() override;   // refreshes the label, follows changes
  void OnDisable() override;

 private:
  void Refresh();
  engine::SubscriptionId changed_ = 0;
};

}  // namespace KO::Scripts::Ui
