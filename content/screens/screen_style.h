#pragma once
// The look shared by the game's screens: a bright palette, large touch targets (buttons at least
// 120 units tall on the 720 x 1280 layout), readable type (counters 48, titles 72), and small
// helpers that bind a button to the game controller or the screen root at click time.
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "content/screens/icon_art.h"
#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_builder.h"

class KoGameController;
namespace KO::Scripts::Ui {
class KoUi;
}

namespace content::screens {

inline constexpr glm::vec4 kInk{0.13f, 0.13f, 0.18f, 1.f};        // text on light surfaces
inline constexpr glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};            // text on dim or coloured surfaces
inline constexpr glm::vec4 kDim{0.f, 0.f, 0.f, 0.55f};            // behind faded panels
inline constexpr glm::vec4 kCard{0.99f, 0.97f, 0.92f, 1.f};       // panel cards, warm white
inline constexpr glm::vec4 kScreen{0.55f, 0.78f, 0.95f, 1.f};     // full screens: the sky blue
inline constexpr glm::vec4 kPrimary{1.f, 0.74f, 0.2f, 1.f};       // the main action: warm yellow
inline constexpr glm::vec4 kPositive{0.3f, 0.75f, 0.35f, 1.f};    // play, continue, next: green
inline constexpr glm::vec4 kSecondary{0.93f, 0.94f, 0.97f, 1.f};  // side actions: pale grey
inline constexpr glm::vec4 kAccent{0.33f, 0.55f, 0.95f, 1.f};     // the ad continue: blue
inline constexpr glm::vec4 kDanger{0.9f, 0.36f, 0.3f, 1.f};       // closes, ends: red
inline constexpr glm::vec4 kCoin{1.f, 0.8f, 0.1f, 1.f};           // the gold icon
inline constexpr glm::vec4 kGem{0.85f, 0.3f, 0.95f, 1.f};         // the gems icon
inline constexpr glm::vec4 kClear{1.f, 1.f, 1.f, 0.f};            // an invisible hit area

// Shapes: cards and buttons have rounded corners, a thin border a shade darker than their fill
// and a soft shadow below them; the pointer sees only their rectangle.
inline constexpr float kCardRadius = 36.f;
inline constexpr float kButtonRadius = 28.f;
inline constexpr float kBorderWidth = 3.f;
inline constexpr glm::vec4 kCardBorder{0.82f, 0.76f, 0.64f, 1.f};
inline constexpr glm::vec4 kShadow{0.f, 0.f, 0.f, 0.28f};
inline constexpr float kCardShadowSoftness = 22.f;
inline constexpr glm::vec2 kCardShadowOffset{0.f, -10.f};
inline constexpr float kButtonShadowSoftness = 10.f;
inline constexpr glm::vec2 kButtonShadowOffset{0.f, -6.f};
// Buttons press: drawn this much smaller and darker while held.
inline constexpr float kPressedScale = 0.94f;
inline constexpr glm::vec4 kPressedTint{0.8f, 0.8f, 0.8f, 1.f};

inline constexpr float kButtonHeight = 120.f;
inline constexpr float kTitleSize = 72.f;
inline constexpr float kCounterSize = 48.f;
inline constexpr float kButtonTextSize = 48.f;

// A strings key (content/data/strings/): a label built with one shows that key's text in the
// current language and follows every language switch.
struct Key {
  std::string id;
};

// A click listener that calls the game controller when one exists at click time.
std::function<void()> CallController(void (KoGameController::*op)());
// A click listener that calls the screen root when one exists at click time.
std::function<void()> CallUi(void (KO::Scripts::Ui::KoUi::*op)());
// A click listener that shows (true) or hides (false) an object that may be built later.
std::function<void()> SetActiveLater(std::shared_ptr<engine::Ref<engine::SceneObject>> object, bool active);

// Gives `node`'s image the rounded look of a card (kCardRadius) or a button (kButtonRadius): the
// border is the fill a shade darker unless given, with the soft shadow below.
void RoundCard(engine::UiNode& node);
void RoundButton(engine::UiNode& node);
// A pill: ends rounded to half the height, no border or shadow (counters, the level line).
void RoundPill(engine::UiNode& node);
// Places `node` differently in a landscape window: `place` sets the anchors, size and position as
// for a portrait one, and the result is kept as the element's wide placement (the portrait one
// stays as it was).
void Landscape(engine::UiNode& node, const std::function<void(engine::UiNode&)>& place);

// A button of the given colour, centred on (x, y) from its anchor (the parent's centre unless
// the caller anchors it), with its label in `ink`.
engine::UiNode MakeButton(engine::UiNode& parent, std::string name, std::string label, glm::vec4 colour,
                          glm::vec4 ink, std::function<void()> onClick, float width = 480.f,
                          float height = kButtonHeight);
engine::UiNode MakeButton(engine::UiNode& parent, std::string name, Key label, glm::vec4 colour,
                          glm::vec4 ink, std::function<void()> onClick, float width = 480.f,
                          float height = kButtonHeight);
// Makes the text on `node` (or, for a button, its label) follow `key`; returns `node`.
engine::UiNode Localize(engine::UiNode node, Key key);
// A full-width label whose centre sits `fromTop` units below the parent's top edge.
engine::UiNode TopLabel(engine::UiNode& parent, std::string name, std::string text, float size, float fromTop,
                        glm::vec4 colour = kInk);
engine::UiNode TopLabel(engine::UiNode& parent, std::string name, Key text, float size, float fromTop,
                        glm::vec4 colour = kInk);
// A full-screen panel: the dim backdrop of faded panels, a screen's background.
engine::UiNode FullPanel(engine::UiNode& parent, std::string name, glm::vec4 colour);
// A faded panel's two objects: the dimming backdrop and, in front of it, the panel (full screen,
// no backdrop of its own).
struct FadedPanel {
  engine::UiNode background;
  engine::UiNode panel;
};
FadedPanel MakeFadedPanel(engine::UiNode& canvas, const std::string& stem);
// A centred card of the given size on a panel.
engine::UiNode Card(engine::UiNode& panel, std::string name, float width, float height, float y = 0.f);
// A small square icon that the pointer passes through: the coin and gem colours draw the coin and
// the gem (IconArt), any other colour a plain square of it.
engine::UiNode Icon(engine::UiNode& parent, std::string name, glm::vec4 colour, float size);
// The same with a drawn icon.
engine::UiNode Icon(engine::UiNode& parent, std::string name, IconArt art, float size);
// Puts a drawn glyph on a button: in place of its label when `replaceLabel`, otherwise at the
// label's left, the label moved over to make room.
void AddGlyph(engine::UiNode& button, IconArt art, float size, bool replaceLabel);

}  // namespace content::screens
