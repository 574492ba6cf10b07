#pragma once
// The level's name on the level screen, "Level 3" for the third level, taken from the level
// catalogue each time the text is shown.
#include "engine/scene/component.h"

namespace KO::Scripts::Ui {

class KoLevelNameText : public engine::Component {
 protected:
  void OnEnable() override;  // writes the text component on the same object
};

}  // namespace KO::Scripts::Ui
