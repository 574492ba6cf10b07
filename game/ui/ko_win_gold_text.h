#pragma once
// The gold the run just won, "+41", on the win panel: the run's tally, read each time the panel
// is shown.
#include "engine/scene/component.h"

namespace KO::Scripts::Ui {

class KoWinGoldText : public engine::Component {
 protected:
  void OnEnable() override;  // writes the text component on the same object
};

}  // namespace KO::Scripts::Ui
