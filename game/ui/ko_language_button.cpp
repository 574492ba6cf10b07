#include "game/ui/ko_language_button.h"

#include <algorithm>

#include "core/vexa_strings.h"
#include "engine/save/prefs_store.h"

namespace KO::Scripts::Ui {

void KoLanguageButton::Next() {
  const auto& languages = VexaStrings::Languages();
  auto it = std::find(languages.begin(), languages.end(), VexaStrings::Language());
  const std::string& next =
      (it == languages.end() || std::next(it) == languages.end()) ? languages.front() : *std::next(it);
  engine::PrefsStore::SetString(VexaStrings::kPrefsKey, next);
  VexaStrings::SetLanguage(next);
}

}  // namespace KO::Scripts::Ui
