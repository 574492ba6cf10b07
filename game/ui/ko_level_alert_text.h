#pragma once
// Shows the level's alert line in the player's language. The hero's combo reaction writes it in
// English ("Combo X3"); at the end of the frame this puts the current language's text in its
// place ("Комбо X3"). It compares only while the level's HUD is shown, and a line that has not
// changed costs a comparison and no allocation.
#include <string>

#include "core/ui/vexa_localized_text.h"
#include "engine/scene/component.h"

namespace KO::Scripts::Ui {

class KoLevelAlertText : public engine::Component {
 public:
  // "Combo X3" in the current language; any other line as it is.
  static std::string Localized(const std::string& line);

 protected:
  void OnLateUpdate() override;
  void OnEnable() override;  // a switch of language rewrites the line shown
  void OnDisable() override;

 private:
  void Show(const std::string& source);
  std::string source_;  // the line as the hero wrote it
  std::string shown_;   // the line as last written out
  Vexa::VexaCore::Scripts::VexaUi::VexaLanguageListener language_;
};

}  // namespace KO::Scripts::Ui
