#pragma once
// The win panel's account of the run: the stars it earned (filled and empty, "★ ★ ☆"), whether
// they beat the level's best, and the strikes, best combo and time played. Read from the game
// controller's tally each time the panel shows, and again when the language changes.
#include <string>

#include "core/ui/vexa_localized_text.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"

struct KoLevelRewards;

namespace KO::Scripts::Ui {

class KoWinRunSummary : public engine::Component {
 public:
  engine::Ref<engine::Text> starsText;
  engine::Ref<engine::SceneObject> newBest;  // shown when the stars beat the level's best
  engine::Ref<engine::Text> strikesText;
  engine::Ref<engine::Text> bestComboText;
  engine::Ref<engine::Text> timeText;

  // "★ ★ ☆" for 2 of 3.
  static std::string StarsLine(int stars, int of);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh();
  Vexa::VexaCore::Scripts::VexaUi::VexaLanguageListener _language;
};

// The lobby's line about progress: the number of the level the play button starts, and the stars
// kept over every level of the catalogue ("★ 7 / 36"), written each time the lobby shows.
class KoLobbyProgress : public engine::Component {
 public:
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> starsText;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh();
  Vexa::VexaCore::Scripts::VexaUi::VexaLanguageListener _language;
};

}  // namespace KO::Scripts::Ui
