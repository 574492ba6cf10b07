// The lobby: the game's title, the hero arrows at the sides (the hero stands in the 3D lobby
// behind, between them), the big play button in the lower third (or, while the lobby shows a hero
// the player does not own, the button that leads to the shop in its place) and a row of side
// buttons at the bottom.
#include "content/screens/screen_style.h"
#include "content/screens/screens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/ko_game_controller.h"
#include "game/ui/ko_ui.h"
#include "game/ui/ko_win_run_summary.h"

namespace content::screens {

using engine::UiNode;

void BuildLobbyScreen(KO::Scripts::Ui::KoUi& ui, UiNode& lobbyCanvas, const ScreenLinks& links) {
  // No backdrop: the lobby scene's hero, plinth and backdrop show through.
  UiNode lobby = lobbyCanvas.Empty("Lobby").Stretch();
  ui.lobby = &lobby.Object();

  UiNode title = TopLabel(lobby, "LobbyTitle", Key{"game.title"}, 96, 250);
  // A landscape window is short: the title moves up beside the counters, clear of the hero's head.
  Landscape(title, [](UiNode& n) { n.Anchors({0.5f, 1}, {0.5f, 1}).Size(640, 110).At(180, -70); });

  for (int side = 0; side < 2; ++side) {
    const bool left = side == 0;
    UiNode arrow = MakeButton(lobby, left ? "LobbyHeroLeftButton" : "LobbyHeroRightButton", left ? "◀" : "▶",
                              {kSecondary.r, kSecondary.g, kSecondary.b, 0.8f}, kInk,
                              CallController(left ? &KoGameController::SelectHeroLeft
                                                  : &KoGameController::SelectHeroRight),
                              104, 160)
                       .Anchors({left ? 0.f : 1.f, 0.5f}, {left ? 0.f : 1.f, 0.5f})
                       .Pivot({left ? 0.f : 1.f, 0.5f})
                       .At(left ? 24.f : -24.f, 40);
    arrow.Object().GetComponentInChildren<engine::Text>(true)->style.size = 64;
  }

  // Between the play button and the side buttons: the level it starts and the stars kept so far.
  UiNode progress = lobby.Empty("LobbyProgress").Anchors({0.5f, 0}, {0.5f, 0}).Size(520, 70).At(0, 265);
  UiNode pill = progress.Panel("LobbyProgressPill", {0.f, 0.f, 0.f, 0.35f}).Stretch();
  pill.Get<engine::Image>()->raycastTarget = false;
  RoundPill(pill);
  UiNode level =
      progress.Label("LobbyLevelText", "", 44, kWhite).Stretch().Align(engine::TextAlign::MiddleLeft);
  level.Rect().offsetMin.x = 30;
  UiNode stars =
      progress.Label("LobbyStarsText", "", 44, kCoin).Stretch().Align(engine::TextAlign::MiddleRight);
  stars.Rect().offsetMax.x = -30;
  // In landscape the lower middle is the hero's: the pill and the play button go to the right.
  Landscape(progress, [](UiNode& n) { n.Anchors({1, 0}, {1, 0}).Size(440, 70).At(-260, 235); });
  auto* shown = progress.Object().AddComponent<KO::Scripts::Ui::KoLobbyProgress>();
  shown->levelText = level.Get<engine::Text>();
  shown->starsText = stars.Get<engine::Text>();

  // The play button and the shop button share one place; the lobby hero display picks one.
  UiNode play = MakeButton(lobby, "LobbyPlayButton", Key{"lobby.play"}, kPositive, kWhite,
                           CallController(&KoGameController::LoadCurrentLevel), 500, 160)
                    .Anchors({0.5f, 0}, {0.5f, 0})
                    .At(0, 400);
  Landscape(play, [](UiNode& n) { n.Anchors({1, 0}, {1, 0}).Size(440, 150).At(-260, 105); });
  play.Object().GetComponentInChildren<engine::Text>(true)->style.size = 72;
  ui.lobbyButtonStartGame = &play.Object();
  UiNode toShop = MakeButton(lobby, "LobbyToShopButton", Key{"lobby.to_shop"}, kPrimary, kInk,
                             CallController(&KoGameController::OpenShopUi), 500, 160)
                      .Anchors({0.5f, 0}, {0.5f, 0})
                      .At(0, 400)
                      .Active(false);
  Landscape(toShop, [](UiNode& n) { n.Anchors({1, 0}, {1, 0}).Size(440, 150).At(-260, 105); });
  ui.lobbyButtonStartShop = &toShop.Object();

  struct Side {
    const char* name;
    Key label;
    std::function<void()> action;
  };
  const Side sides[] = {
      {"LobbyHeroesButton", Key{"lobby.heroes"}, CallController(&KoGameController::OpenSelectHero)},
      {"LobbyShopButton", Key{"lobby.shop"}, CallController(&KoGameController::OpenShopUi)},
      {"LobbyInventoryButton", Key{"lobby.chests"}, CallController(&KoGameController::OpenInventory)},
      {"LobbySettingsButton", Key{"lobby.settings"}, SetActiveLater(links.settings, true)},
  };
  constexpr float kWidth = 160.f, kGap = 12.f;  // the row, 676 wide, fits the 720 layout
  for (int i = 0; i < 4; ++i) {
    const float x = (i - 1.5f) * (kWidth + kGap);
    UiNode button =
        MakeButton(lobby, sides[i].name, sides[i].label, kSecondary, kInk, sides[i].action, kWidth, 120)
            .Anchors({0.5f, 0}, {0.5f, 0})
            .At(x, 150);
    // In landscape the row sits at the bottom left, the play button at its right.
    Landscape(button, [x](UiNode& n) {
      n.Anchors({0, 0}, {0, 0}).At(24 + kWidth / 2 + (x + 1.5f * (kWidth + kGap)), 90);
    });
    button.Object().GetComponentInChildren<engine::Text>(true)->style.size = 34;
    if (i == 3) AddGlyph(button, IconArt::Settings, 72, true);  // the gear says it on a narrow button
  }
}

}  // namespace content::screens
