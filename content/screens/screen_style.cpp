#include "content/screens/screen_style.h"

#include <utility>

#include "core/ui/vexa_localized_text.h"
#include "core/vexa_strings.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/ko_game_controller.h"
#include "game/ui/ko_ui.h"

namespace content::screens {

using engine::UiNode;

std::function<void()> CallController(void (KoGameController::*op)()) {
  return [op] {
    if (KoGameController::Existing() != nullptr) (KoGameController::Instance()->*op)();
  };
}

std::function<void()> CallUi(void (KO::Scripts::Ui::KoUi::*op)()) {
  return [op] {
    if (KO::Scripts::Ui::KoUi::HasInstance()) (KO::Scripts::Ui::KoUi::Instance()->*op)();
  };
}

std::function<void()> SetActiveLater(std::shared_ptr<engine::Ref<engine::SceneObject>> object, bool active) {
  return [object = std::move(object), active] {
    if (*object) (*object)->SetActive(active);
  };
}

UiNode MakeButton(UiNode& parent, std::string name, std::string label, glm::vec4 colour, glm::vec4 ink,
                  std::function<void()> onClick, float width, float height) {
  UiNode button = parent.Button(std::move(name), std::move(label), std::move(onClick)).Size(width, height);
  button.Color(colour);
  auto* text = button.Object().GetComponentInChildren<engine::Text>(true);
  text->color = ink;
  text->style.size = kButtonTextSize;
  return button;
}

UiNode MakeButton(UiNode& parent, std::string name, Key label, glm::vec4 colour, glm::vec4 ink,
                  std::function<void()> onClick, float width, float height) {
  return Localize(MakeButton(parent, std::move(name), std::string(VexaStrings::Get(label.id)), colour, ink,
                             std::move(onClick), width, height),
                  label);
}

UiNode Localize(UiNode node, Key key) {
  auto* text = node.Object().GetComponentInChildren<engine::Text>(true);
  if (text == nullptr) return node;
  auto* localized = text->GetSceneObject().AddComponent<Vexa::VexaCore::Scripts::VexaUi::VexaLocalizedText>();
  localized->key = key.id;
  localized->Refresh();
  return node;
}

UiNode TopLabel(UiNode& parent, std::string name, Key text, float size, float fromTop, glm::vec4 colour) {
  return Localize(
      TopLabel(parent, std::move(name), std::string(VexaStrings::Get(text.id)), size, fromTop, colour), text);
}

UiNode TopLabel(UiNode& parent, std::string name, std::string text, float size, float fromTop, glm::vec4 colour) {
  UiNode label = parent.Label(std::move(name), std::move(text), size, colour)
                     .Anchors({0, 1}, {1, 1})
                     .Pivot({0.5f, 0.5f})
                     .Size(-60, size * 1.4f)
                     .At(0, -fromTop)
                     .Align(engine::TextAlign::MiddleCenter);
  return label;
}

UiNode FullPanel(UiNode& parent, std::string name, glm::vec4 colour) {
  return parent.Panel(std::move(name), colour).Stretch();
}

FadedPanel MakeFadedPanel(UiNode& canvas, const std::string& stem) {
  UiNode background = FullPanel(canvas, stem + "Background", kDim);
  UiNode panel = canvas.Empty(stem + "Panel").Stretch();
  return {background, panel};
}

UiNode Card(UiNode& panel, std::string name, float width, float height, float y) {
  return panel.Panel(std::move(name), kCard).Size(width, height).At(0, y);
}

UiNode Icon(UiNode& parent, std::string name, glm::vec4 colour, float size) {
  if (colour == kCoin) return Icon(parent, std::move(name), IconArt::Coin, size);
  if (colour == kGem) return Icon(parent, std::move(name), IconArt::Gem, size);
  UiNode icon = parent.Panel(std::move(name), colour).Size(size, size);
  icon.Get<engine::Image>()->raycastTarget = false;
  return icon;
}

UiNode Icon(UiNode& parent, std::string name, IconArt art, float size) {
  UiNode icon = parent.Panel(std::move(name), kWhite).Size(size, size);
  auto* image = icon.Get<engine::Image>();
  image->texture = IconTexture(art);
  image->raycastTarget = false;
  return icon;
}

void AddGlyph(UiNode& button, IconArt art, float size, bool replaceLabel) {
  auto* text = button.Object().GetComponentInChildren<engine::Text>(true);
  // "LevelPauseButton" -> "LevelPauseGlyph": only buttons carry "Button" in their names.
  std::string name = button.Object().Name();
  if (auto at = name.rfind("Button"); at != std::string::npos) name.erase(at, 6);
  name += "Glyph";
  if (replaceLabel) {
    // The label is hidden rather than emptied: its translation writes it again whenever it shows
    // or the language changes, and it would stand under the glyph.
    if (text) {
      text->text.clear();
      text->GetSceneObject().SetActive(false);
    }
    Icon(button, name, art, size);
    return;
  }
  Icon(button, name, art, size).Anchors({0, 0.5f}, {0, 0.5f}).Pivot({0, 0.5f}).At(10, 0);
  if (text) UiNode(&text->GetSceneObject()).Rect().offsetMin.x += size + 6.f;
}

}  // namespace content::screens
