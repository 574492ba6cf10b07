/*
 * Chooses between two string keys by whether the last level-up finished the catalogue; without a
 * text component or a controller the title stays unchanged.
 */
#include "game/ui/ko_win_title_text.h"

#include "core/settings/vexa_strings.h"
#include "engine/ui/text.h"
#include "game/flow/ko_game_controller.h"

namespace KO::Scripts::Ui {

void KoWinTitleText::OnEnable() {
  auto* text = GetComponent<engine::Text>();
  if (text == nullptr || KoGameController::Existing() == nullptr) return;
  text->text =
      VexaStrings::Get(KoGameController::Existing()->Levels.LastLvlUpFinishedAll() ? kAllDone : kLevelDone);
}

}  // namespace KO::Scripts::Ui
