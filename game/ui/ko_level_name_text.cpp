#include "game/ui/ko_level_name_text.h"

#include "core/vexa_strings.h"
#include "engine/ui/text.h"
#include "game/flow/ko_game_controller.h"

namespace KO::Scripts::Ui {

void KoLevelNameText::OnEnable() {
  auto* text = GetComponent<engine::Text>();
  if (text == nullptr || KoGameController::Existing() == nullptr) return;
  // The catalogue counts from 0; players count from 1.
  text->text = VexaStrings::Format("hud.level", KoGameController::Instance()->Levels.CurrentLevel() + 1);
}

}  // namespace KO::Scripts::Ui
