/*
 * Builds the level's canvas entirely in code and hands the parts that change during play to
 * GameManager. The manager is added to the canvas root first, because each panel builder writes
 * its finished panel, and in one case its labels, into the manager's fields. The in-game and idle
 * panels are left active, while the shop message, win and lose panels are switched off before they
 * are handed over. Control comes back through the buttons, whose listeners look the manager up
 * again at the moment of the click.
 */
#include "content/prototype/prototype_screens.h"

#include "content/prototype/prototype_props.h"
#include "content/screens/screen_style.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "game/gameplay/qo_dynamite_counter.h"
#include "game/gameplay/qo_explosive_text.h"
#include "game/prototype/game_manager.h"

namespace content::prototype {

namespace {

using engine::UiNode;
using namespace content::screens;

constexpr int kSortingOrder = 10;
constexpr glm::vec4 kBar{0.08f, 0.12f, 0.22f, 0.55f};  // behind the in-game counters
constexpr glm::vec4 kBomb{0.88f, 0.22f, 0.16f, 1.f};   // the explosives icon
constexpr glm::vec4 kSunny{1.f, 0.86f, 0.35f, 1.f};    // titles on the dim panels
constexpr glm::vec4 kNeeded{1.f, 1.f, 1.f, 0.7f};      // what the finish wants, beside the count

// Fills the horizontal span x0..x1 (fractions) of the parent, full height.
UiNode& Span(UiNode& node, float x0, float x1) {
  // Zero offsets put the edges exactly on the anchors, so the span scales with the parent: 0.36 to
  // 0.66 of a bar 1000 units wide covers 360 to 660.
  auto& r = node.Rect();
  r.anchorMin = {x0, 0.f};
  r.anchorMax = {x1, 1.f};
  r.offsetMin = r.offsetMax = glm::vec2(0.f);
  return node;
}

// A click listener calling the level manager of the scene, when there is one at click time.
std::function<void()> CallManager(void (GameManager::*op)()) {
  // The listener captures only the method pointer, never a manager, so it cannot hold on to one
  // that has gone. With no manager present the click does nothing.
  return [op] {
    if (GameManager::HasInstance()) (GameManager::Instance()->*op)();
  };
}

void BuildInGame(GameManager& manager, UiNode& canvas) {
  UiNode panel = canvas.Empty("ProtoInGamePanel").Stretch();
  // Anchored to both top corners, so the width of 0 means no change from the parent's width, and
  // only the height of 130 is a real size.
  UiNode bar =
      panel.Panel("ProtoTopBar", kBar).Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, 130).At(0, 0);
  bar.Get<engine::Image>()->raycastTarget = false;

  UiNode level = bar.Label("ProtoLevelText", "Level : 0", 44, kWhite).Align(engine::TextAlign::MiddleCenter);
  // The three sections share their edges (0 to 0.36, 0.36 to 0.66, 0.66 to 1), so moving one
  // boundary means changing the neighbour's number too.
  Span(level, 0.f, 0.36f);
  manager.sceneIndex = level.Get<engine::Text>();

  UiNode coins = bar.Empty("ProtoCoins");
  Span(coins, 0.36f, 0.66f);
  Icon(coins, "ProtoCoinIcon", kCoin, 48).Anchors({0, 0.5f}, {0, 0.5f}).Pivot({0, 0.5f}).At(10, 0);
  UiNode score =
      coins.Label("ProtoScoreText", "0", 56, kWhite).Stretch().Align(engine::TextAlign::MiddleLeft);
  // Starts the number clear of the icon, which begins at 10 and is 48 wide: it ends at 58, leaving
  // a gap of 16.
  score.Rect().offsetMin.x = 74;
  manager.scoreText = score.Get<engine::Text>();

  UiNode bombs = bar.Empty("ProtoBombs");
  Span(bombs, 0.66f, 1.f);
  Icon(bombs, "ProtoBombIcon", kBomb, 48).Anchors({0, 0.5f}, {0, 0.5f}).Pivot({0, 0.5f}).At(10, 0);
  // The number carried, right-aligned against what the finish wants ("3 / 4").
  UiNode carried =
      bombs.Label("ProtoExplosivesText", "0", 56, kWhite).Stretch().Align(engine::TextAlign::MiddleRight);
  carried.Rect().offsetMin.x = 64;
  // This inset is measured from the section's right edge, but the needed count below starts 150
  // from its left edge. The gap between them is therefore 254 minus the section's width: at 240
  // wide, this label ends at 136 and the other starts at 150. Changing either inset, or the 0.66
  // split, shifts the two against each other.
  carried.Rect().offsetMax.x = -104;
  carried.Object().AddComponent<QoDynamiteCounter>()->textCounter = carried.Get<engine::Text>();
  UiNode needed = bombs.Label("ProtoExplosivesNeededText", "", 44, kNeeded)
                      .Stretch()
                      .Align(engine::TextAlign::MiddleLeft);
  needed.Rect().offsetMin.x = 150;
  needed.Object().AddComponent<ProtoExplosivesNeeded>();

  // The full-size panel is stored rather than the bar, so switching this one object takes all
  // three counters with it.
  manager.ingame = &panel.Object();
}

void BuildIdle(GameManager& manager, UiNode& canvas) {
  UiNode panel = canvas.Panel("ProtoIdlePanel", {0.05f, 0.1f, 0.25f, 0.1f}).Stretch();
  UiNode card = panel.Panel("ProtoIdleCard", {0.08f, 0.12f, 0.25f, 0.6f})
                    .Anchors({0, 1}, {1, 1})
                    .Pivot({0.5f, 1})
                    .Size(-60, 330)
                    .At(0, -170);
  // The card is only a backdrop for text, so it gives up pointer hits and does not get in the way
  // of a drag that starts on it.
  card.Get<engine::Image>()->raycastTarget = false;
  TopLabel(card, "ProtoIdleTitle", "Bomb Runner", 96, 70, kSunny);
  TopLabel(card, "ProtoIdleHint",
           "Collect explosives, blast through\nthe walls, throw the bag at the finish!", 38, 185, kWhite)
      .Size(-40, 110);
  TopLabel(card, "ProtoIdleHowTo", "Press Start, then drag up to run", 36, 285, kSunny);
  MakeButton(panel, "ProtoStartButton", "Start", kPositive, kWhite, CallManager(&GameManager::gameStart), 480,
             150)
      .Anchors({0.5f, 0}, {0.5f, 0})
      .At(0, 270);
  // Uses the same click-time lookup as Start. Both buttons are anchored to the bottom edge, so
  // they keep their distance from it on screens of different height.
  MakeButton(panel, "ProtoShopButton", "Shop", kSecondary, kInk, CallManager(&GameManager::goShopping), 320)
      .Anchors({0.5f, 0}, {0.5f, 0})
      .At(0, 110);
  manager.idlePanel = &panel.Object();
}

void BuildShopMessage(GameManager& manager, UiNode& canvas) {
  UiNode message = Card(canvas, "ProtoShopMessage", 560, 200, 120);
  message.Get<engine::Image>()->raycastTarget = false;
  message.Label("ProtoShopMessageText", "The shop opens soon!", 48, kInk)
      .Stretch(20)
      .Align(engine::TextAlign::MiddleCenter);
  // Built hidden. The manager's pointer is the way to reach it afterwards, since nothing else in
  // the builder keeps one.
  message.Active(false);
  manager.shopMessage = &message.Object();
}

void BuildWin(GameManager& manager, UiNode& canvas) {
  // A light veil: the hero's dance shows through.
  UiNode panel = canvas.Panel("ProtoWinPanel", {0.f, 0.f, 0.f, 0.2f}).Stretch();
  TopLabel(panel, "ProtoWinTitle", "BOOM!", 130, 250, kSunny);
  TopLabel(panel, "ProtoWinSubtitle", "Level cleared", 64, 380, kWhite);
  // What the bag held (QoExplosiveText takes the label's text at start).
  TopLabel(panel, "ProtoWinExplosivesText", "", 52, 480, kSunny).Object().AddComponent<QoExplosiveText>();
  // Next banks the level's score, moves the level number on and opens that level.
  UiNode next = MakeButton(panel, "ProtoNextButton", "Next", kPositive, kWhite, {}, 500, 160)
                    .Anchors({0.5f, 0}, {0.5f, 0})
                    .At(0, 330);
  // MakeButton was given an empty listener because this button needs three calls. They are added
  // in the order the steps depend on: the level number has to move on before next opens a level.
  // Each one checks for the manager separately.
  next.OnClick(CallManager(&GameManager::gameWin))
      .OnClick(CallManager(&GameManager::addLevel))
      .OnClick(CallManager(&GameManager::next));
  panel.Active(false);
  manager.winPanel = &panel.Object();
}

void BuildLose(GameManager& manager, UiNode& canvas) {
  UiNode panel = canvas.Panel("ProtoLosePanel", kDim).Stretch();
  TopLabel(panel, "ProtoLoseTitle", "Out of explosives!", 80, 400, kWhite);
  TopLabel(panel, "ProtoLoseHint", "Every wall costs explosives.\nPick up more before it.", 44, 540, kWhite)
      .Size(-60, 140);
  // A single call is enough here, as this button neither banks a score nor moves the level number
  // on.
  MakeButton(panel, "ProtoRetryButton", "Retry", kPrimary, kInk, CallManager(&GameManager::retry), 500, 160)
      .Anchors({0.5f, 0}, {0.5f, 0})
      .At(0, 330);
  panel.Active(false);
  manager.loosePanel = &panel.Object();
}

}  // namespace

std::shared_ptr<engine::Template> ScorePopupTemplate() {
  // A function-local static, so the template is made on the first call and every later call
  // returns the same shared one. The builder captures nothing and works only on the root it is
  // given, so it stays valid after this function returns.
  static const auto popup =
      std::make_shared<engine::Template>("ProtoScorePopup", [](engine::SceneObject& root) {
        UiNode node(&root);
        node.Size(200, 90);
        node.Group(1.f, false, false);
        node.Label("ProtoScorePopupText", "+5", 72, kCoin).Stretch().Align(engine::TextAlign::MiddleCenter);
        root.AddComponent<ProtoFloatUp>();
      });
  return popup;
}

GameManager& BuildPrototypeScreens() {
  UiNode canvas = UiNode::Canvas("ProtoCanvas", kSortingOrder);
  // The manager sits on the root and not on a panel, so switching panels off does not switch off
  // the object that controls them. The canvas object owns it; the returned reference does not.
  auto* manager = canvas.Object().AddComponent<GameManager>();
  BuildInGame(*manager, canvas);
  BuildIdle(*manager, canvas);
  BuildShopMessage(*manager, canvas);
  BuildWin(*manager, canvas);
  BuildLose(*manager, canvas);
  manager->scorepopup = ScorePopupTemplate();
  return *manager;
}

}  // namespace content::prototype
