#include "content/screens/game_screens.h"

#include "engine/ui/canvas.h"

#include "content/screens/screens.h"
#include "engine/scene/transform.h"
#include "engine/ui/ui_builder.h"
#include "game/ui/ko_back_key.h"
#include "game/ui/ko_resume_countdown.h"
#include "game/ui/ko_ui.h"

namespace content {

namespace {

// Canvas drawing order: the lobby behind, the game's screens over it, the loading covers on top.
constexpr int kLobbyCanvasOrder = 0;
constexpr int kGameCanvasOrder = 10;
constexpr int kCoverCanvasOrder = 100;

engine::UiNode CanvasUnder(engine::SceneObject& root, const char* name, int order) {
  engine::UiNode canvas = engine::UiNode::Canvas(name, order);
  // The 720 x 1280 layout always fits whole: a landscape window or a tall phone adds room at the
  // sides or at the top and bottom, where the anchors put the edges' controls.
  canvas.Get<engine::Canvas>()->expand = true;
  canvas.Object().GetTransform().SetParent(&root.GetTransform(), false);
  return canvas;
}

}  // namespace

GameScreens BuildGameScreens() {
  GameScreens screens;
  screens.root = engine::SceneObject::Create("KoUi");
  KO::Scripts::Ui::KoUi& ui = *screens.root->AddComponent<KO::Scripts::Ui::KoUi>();
  screens.ui = &ui;
  screens::ScreenLinks links;

  engine::UiNode lobbyCanvas = CanvasUnder(*screens.root, "LobbyCanvas", kLobbyCanvasOrder);
  ui.lobbyCanvas = lobbyCanvas.Get<engine::Canvas>();
  screens::BuildLobbyScreen(ui, lobbyCanvas, links);

  // Later siblings draw on top: the level's HUD lowest, then the faded panels, the top bar over
  // their dimming, the side screens, and the settings panel over everything.
  engine::UiNode game = CanvasUnder(*screens.root, "GameCanvas", kGameCanvasOrder);
  screens.timerBar = screens::BuildLevelHud(ui, game);
  screens::BuildStartLevelPanel(ui, game);
  screens::BuildPausePanel(ui, game, links);
  screens::BuildLosePanel(ui, game);
  screens::BuildWinPanel(ui, game);
  screens::BuildShopScreen(ui, game);
  screens::BuildHeroSelectScreen(ui, game);
  screens::BuildInventoryScreen(ui, game);
  screens::BuildTopBar(ui, game);
  screens::BuildNewChestPanel(ui, game);
  screens::BuildChestRewardsPanel(ui, game);
  screens::BuildGoldChestCard(ui, game);
  screens::BuildFunctionalUnavailablePanel(ui, game);
  screens::BuildSettingsPanel(game, links);

  // The back key closes the topmost of these panels, or pauses and resumes a run.
  auto* back = screens.root->AddComponent<KO::Scripts::Ui::KoBackKey>();
  back->settingsPanel = *links.settings;
  back->countdown = *links.resumeCountdown;

  // The hero selection's camera object: the lobby camera already frames the heroes, so it holds
  // no camera of its own (a camera under the screen root would be removed when it starts).
  engine::SceneObject* heroCamera = engine::SceneObject::Create("HeroSelectUiCamera");
  heroCamera->GetTransform().SetParent(&screens.root->GetTransform(), false);
  ui.heroSelectUiCamera = heroCamera;

  engine::UiNode covers = CanvasUnder(*screens.root, "CoverCanvas", kCoverCanvasOrder);
  screens::BuildLoadingCovers(ui, covers);
  return screens;
}

}  // namespace content
