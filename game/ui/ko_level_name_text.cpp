#include "game/ui/ko_level_name_text.h"

#include "core/settings/vexa_strings.h"
#include "engine/ui/text.h"
#include "game/flow/ko_game_controller.h"

namespace KO::Scripts::Ui {

void KoLevelNameText::OnEnable() {
  engine::Ref<KoLevelNameText> self(this);
  language_ = Vexa::VexaCore::Scripts::VexaUi::VexaLanguageListener([self] {
    if (self) self->Refresh();
  });
  Refresh();
}

void KoLevelNameText::OnDisable() {
  language_.Reset();
}

void KoLevelNameText::Refresh() {
  auto* text = GetComponent<engine::Text>();
  if (text == nullptr) return;
  // The catalogue counts from 0; players count from 1. Without a game (a screen on its own) the
  // first level is named.
  const KoGameController* game = KoGameController::Existing();
  text->text = VexaStrings::Format("hud.level", game != nullptr ? game->Levels.CurrentLevel() + 1 : 1);
}

}  // namespace KO::Scripts::Ui
