#pragma once
// The level's name on the level screen, "Level 3" for the third level, taken from the level
// catalogue each time the text is shown.
#include "core/ui/vexa_localized_text.h"
#include "engine/scene/component.h"

namespace KO::Scripts::Ui {

class KoLevelNameText : public engine::Component {
 protected:
  void OnEnable() override;   // writes the text component on the same object, and on each switch
  void OnDisable() override;  // of language while shown

 private:
  void Refresh();
  Vexa::VexaCore::Scripts::VexaUi::VexaLanguageListener language_;
};

}  // namespace KO::Scripts::Ui
