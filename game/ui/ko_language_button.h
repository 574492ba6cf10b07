#pragma once
// The settings panel's language control: each press steps to the next language the game ships
// ("en" -> "ru" -> "en"), keeps the choice in the prefs store ("Settings_Language") and switches
// every screen's texts at once.
#include "engine/scene/component.h"

namespace KO::Scripts::Ui {

class KoLanguageButton : public engine::Component {
 public:
  // The button's press action.
  void Next();
};

}  // namespace KO::Scripts::Ui
