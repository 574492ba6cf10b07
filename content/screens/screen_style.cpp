/*
 * Builds the shared controls in layers: click listeners, styling applied to a node's image, and
 * composed buttons, labels, panels and icons that use both. Listeners resolve their target when
 * pressed, so a screen can be wired before the controller, the screen root or another panel
 * exists. The overloads taking a key build the control with the current text, then pass it through
 * Localize to follow language changes. Styling reads the image as it stands, so colour has to be
 * set before rounding, and the portrait placement before Landscape.
 */
#include "content/screens/screen_style.h"

#include <utility>

#include "core/settings/vexa_strings.h"
#include "core/ui/vexa_localized_text.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/ko_game_controller.h"
#include "game/ui/ko_ui.h"

namespace content::screens {

using engine::UiNode;

// Captures only the member pointer, never a controller, so each press reaches whichever controller
// exists then; with none, the press does nothing.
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

// The shared pointer itself must not be null. The Ref inside may still be empty when the button is
// built: BuildSettingsPanel fills it later, and the listener sees that because both share the same
// Ref.
std::function<void()> SetActiveLater(std::shared_ptr<engine::Ref<engine::SceneObject>> object, bool active) {
  return [object = std::move(object), active] {
    if (*object) (*object)->SetActive(active);
  };
}

void RoundCard(UiNode& node) {
  auto* image = node.Get<engine::Image>();
  if (image == nullptr) return;
  image->cornerRadius = kCardRadius;
  image->borderWidth = kBorderWidth;
  image->borderColor = kCardBorder;
  image->shadowColor = kShadow;
  image->shadowSoftness = kCardShadowSoftness;
  image->shadowOffset = kCardShadowOffset;
}

void RoundButton(UiNode& node) {
  auto* image = node.Get<engine::Image>();
  if (image == nullptr) return;
  image->cornerRadius = kButtonRadius;
  image->borderWidth = kBorderWidth;
  const glm::vec4 c = image->color;
  // The border is derived once: a green of 0.75 gives 0.585. Recolouring the image afterwards
  // leaves the old border.
  image->borderColor = {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
  // The shadow fades with the fill: at alpha 0.8 it becomes 0.28 * 0.8 = 0.224.
  image->shadowColor = {kShadow.r, kShadow.g, kShadow.b, kShadow.a * c.a};
  image->shadowSoftness = kButtonShadowSoftness;
  image->shadowOffset = kButtonShadowOffset;
}

void RoundPill(UiNode& node) {
  if (auto* image = node.Get<engine::Image>()) image->cornerRadius = 1000.f;  // limited to half the height
}

// Call this after the portrait placement is complete. `place` starts from those values, so it need
// only set what differs, but later portrait changes do not reach the wide placement. The pivot is
// neither saved nor restored, so `place` should leave it alone.
void Landscape(UiNode& node, const std::function<void(UiNode&)>& place) {
  engine::RectTransform& r = node.Rect();
  const glm::vec2 anchorMin = r.anchorMin, anchorMax = r.anchorMax, offsetMin = r.offsetMin,
                  offsetMax = r.offsetMax;
  place(node);
  r.wide = engine::RectTransform::Placement{r.anchorMin, r.anchorMax, r.offsetMin, r.offsetMax};
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.offsetMin = offsetMin;
  r.offsetMax = offsetMax;
}

UiNode MakeButton(UiNode& parent, std::string name, std::string label, glm::vec4 colour, glm::vec4 ink,
                  std::function<void()> onClick, float width, float height) {
  UiNode button = parent.Button(std::move(name), std::move(label), std::move(onClick)).Size(width, height);
  // Colour comes before RoundButton, which computes the border and shadow from it.
  button.Color(colour);
  if (colour.a > 0.f) RoundButton(button);
  if (auto* b = button.Get<engine::Button>()) {
    b->pressedScale = kPressedScale;
    b->pressedTint = kPressedTint;
  }
  auto* text = button.Object().GetComponentInChildren<engine::Text>(true);
  text->color = ink;
  text->style.size = kButtonTextSize;
  return button;
}

UiNode MakeButton(UiNode& parent, std::string name, Key label, glm::vec4 colour, glm::vec4 ink,
                  std::function<void()> onClick, float width, float height) {
  // `label` is read by both arguments, whose evaluation order is not fixed, so it is copied, not
  // moved.
  return Localize(MakeButton(parent, std::move(name), std::string(VexaStrings::Get(label.id)), colour, ink,
                             std::move(onClick), width, height),
                  label);
}

UiNode Localize(UiNode node, Key key) {
  auto* text = node.Object().GetComponentInChildren<engine::Text>(true);
  if (text == nullptr) return node;
  // Each call adds another component, so localize a label once. The key is set before Refresh,
  // which needs it to write the text.
  auto* localized = text->GetSceneObject().AddComponent<Vexa::VexaCore::Scripts::VexaUi::VexaLocalizedText>();
  localized->key = key.id;
  localized->Refresh();
  return node;
}

UiNode TopLabel(UiNode& parent, std::string name, Key text, float size, float fromTop, glm::vec4 colour) {
  return Localize(
      TopLabel(parent, std::move(name), std::string(VexaStrings::Get(text.id)), size, fromTop, colour), text);
}

UiNode TopLabel(UiNode& parent, std::string name, std::string text, float size, float fromTop,
                glm::vec4 colour) {
  // The anchors span the parent's width, so -60 means 60 units narrower: 660 on a 720 layout.
  // Height follows the type size, 72 giving 100.8.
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

// Backdrop and panel are siblings, created in drawing order, so each can be shown or faded
// separately. Both are left active here.
FadedPanel MakeFadedPanel(UiNode& canvas, const std::string& stem) {
  UiNode background = FullPanel(canvas, stem + "Background", kDim);
  UiNode panel = canvas.Empty(stem + "Panel").Stretch();
  return {background, panel};
}

UiNode Card(UiNode& panel, std::string name, float width, float height, float y) {
  UiNode card = panel.Panel(std::move(name), kCard).Size(width, height).At(0, y);
  RoundCard(card);
  return card;
}

UiNode Icon(UiNode& parent, std::string name, glm::vec4 colour, float size) {
  // The match is exact: a coin or gem colour altered even slightly, alpha included, draws a plain
  // square.
  if (colour == kCoin) return Icon(parent, std::move(name), IconArt::Coin, size);
  if (colour == kGem) return Icon(parent, std::move(name), IconArt::Gem, size);
  UiNode icon = parent.Panel(std::move(name), colour).Size(size, size);
  icon.Get<engine::Image>()->raycastTarget = false;
  return icon;
}

UiNode Icon(UiNode& parent, std::string name, IconArt art, float size) {
  // A white fill leaves the texture's own colours untinted.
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
  // Added to the label's existing inset: a 72 glyph moves the left edge by 78.
  if (text) UiNode(&text->GetSceneObject()).Rect().offsetMin.x += size + 6.f;
}

}  // namespace content::screens
