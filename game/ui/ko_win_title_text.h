#pragma once
// The win panel's title: "Level complete!", or "Every chapter complete!" when the level just won
// was the last of the catalogue (play then goes on from the second level). Read each time the
// panel is shown.
#include "engine/scene/component.h"

namespace KO::Scripts::Ui {

class KoWinTitleText : public engine::Component {
 public:
  static constexpr const char* kLevelDone = "Level complete!";
  static constexpr const char* kAllDone = "Every chapter complete!";

 protected:
  void OnEnable() override;  // writes the text component on the same object
};

}  // namespace KO::Scripts::Ui
