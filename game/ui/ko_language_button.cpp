#include "game/ui/ko_language_button.h"

#include <algorithm>

#include "core/settings/vexa_strings.h"
#include "game/ui/ko_settings.h"

namespace KO::Scripts::Ui {

void KoLanguageButton::Next() {
  const auto& languages = VexaStrings::Languages();
  auto it = std::find(languages.begin(), languages.end(), VexaStrings::Language());
  const std::string& next =
      (it == languages.end() || std::next(it) == languages.end()) ? languages.front() : *std::next(it);
  // Kept in the prefs store ("Settings_Language") and announced to the settings' listeners, then
  // every screen's texts switch.
  KoSettings::SetLanguage(next);
  VexaStrings::SetLanguage(next);
}

}  // namespace KO::Scripts::Ui
