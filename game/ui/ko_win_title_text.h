#pragma once
// The win panel's title: "Level complete!" ("win.title"), or "Every chapter complete!"
// ("win.all_done") when the level just won was the last of the catalogue (play then goes on from
// the second level). Read each time the panel is shown, in the player's language.
#include "engine/scene/component.h"

namespace KO::Scripts::Ui {

class KoWinTitleText : public engine::Component {
 public:
  static constexpr const char* kLevelDone = "win.title";   // strings key
  static constexpr const char* kAllDone = "win.all_done";  // strings key

 protected:
  void OnEnable() override;  // writes the text component on the same object
};

}  // namespace KO::Scripts::Ui
