#include "game/ui/ko_level_name_text.h"

#include <fmt/format.h>

#include "engine/ui/text.h"
#include "game/flow/ko_game_controller.h"

namespace KO::Scripts::Ui {

void KoLevelNameText::OnEnable() {
  auto* text = GetComponent<engine::Text>();
  if (text == nullptr || KoGameController::Existing() == nullptr) return;
  // The catalogue counts from 0; players count from 1.
  text->text = fmt::format("Level {}", KoGameController::Instance()->Levels.CurrentLevel() + 1);
}

}  // namespace KO::Scripts::Ui
