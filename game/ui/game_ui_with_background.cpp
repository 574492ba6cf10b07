/*
 * Runs the base fade first, because its Open activates the panel's object before the panel's own
 * Open.
 */
#include "game/ui/game_ui_with_background.h"

namespace KO::Scripts::Ui {

void LoseUiWithBackground::Open() {
  GameUiWithBackground<KoUiPlayLose>::Open();
  if (ui) ui->Open();
}

void LoseUiWithBackground::Close() {
  GameUiWithBackground<KoUiPlayLose>::Close();
  if (ui) ui->Close();
}

}  // namespace KO::Scripts::Ui
