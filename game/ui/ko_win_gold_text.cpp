/*
 * Writes the level's gold reward into the label each time it is enabled; without a text component
 * or controller, nothing changes.
 */
#include "game/ui/ko_win_gold_text.h"

#include <fmt/format.h>

#include "engine/ui/text.h"
#include "game/flow/ko_game_controller.h"

namespace KO::Scripts::Ui {

void KoWinGoldText::OnEnable() {
  auto* text = GetComponent<engine::Text>();
  if (text == nullptr || KoGameController::Existing() == nullptr) return;
  text->text = fmt::format("+{}", KoGameController::Instance()->LevelRewards().Gold);
}

}  // namespace KO::Scripts::Ui
