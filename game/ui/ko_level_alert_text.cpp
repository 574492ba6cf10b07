/*
 * Replaces the English combo line with its translation after the frame's updates, and redoes it
 * from the saved English source when the language switches.
 */
#include "game/ui/ko_level_alert_text.h"

#include <charconv>
#include <string_view>

#include "core/settings/vexa_strings.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"

namespace KO::Scripts::Ui {

namespace {
constexpr std::string_view kComboPrefix = "Combo X";
}

std::string KoLevelAlertText::Localized(const std::string& line) {
  if (!line.starts_with(kComboPrefix)) return line;
  const std::string_view digits = std::string_view(line).substr(kComboPrefix.size());
  int n = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // Digits must fill the whole rest: "Combo X12" gives 12, while "Combo X" or "Combo X3!" is
  // returned unchanged.
  if (error != std::errc() || end != digits.data() + digits.size()) return line;
  return VexaStrings::Format("hud.combo", n);
}

void KoLevelAlertText::OnLateUpdate() {
  auto* text = GetComponent<engine::Text>();
  // Comparing with the last output keeps the component from taking its own translation for a new
  // line, which would overwrite source_.
  if (text == nullptr || text->text == shown_) return;
  Show(text->text);
}

void KoLevelAlertText::Show(const std::string& source) {
  auto* text = GetComponent<engine::Text>();
  if (text == nullptr) return;
  source_ = source;
  text->text = Localized(source_);
  shown_ = text->text;
}

void KoLevelAlertText::OnEnable() {
  engine::Ref<KoLevelAlertText> self(this);
  language_ = Vexa::VexaCore::Scripts::VexaUi::VexaLanguageListener([self] {
    if (self) self->Show(self->source_);
  });
}

void KoLevelAlertText::OnDisable() {
  language_.Reset();
}

}  // namespace KO::Scripts::Ui
