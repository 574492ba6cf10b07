#pragma once
// The root of the game's screens. It holds every screen and panel, puts them all into their first
// state when it starts (only the start splash is left visible), and offers one open and one close
// operation per screen. It decides nothing itself: the game controller and the economy call these
// operations as the game's state changes, and the screens' buttons call back into them.
//
// Three kinds of screens: plain ones, shown by activating their object; faded panels with a dimming
// background (start of level, win, pause, lose); and the two covers shown while scenes load.
//
// Every operation writes a trace record of kind "ui" with "op" (the operation's name) when a trace
// is open. A screen the scene did not set is skipped: the operation does the rest and no harm.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "core/singletons/vexa_singleton.h"
#include "core/ui/vexa_show_hide_canvas_group.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/task/task.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/flow/ko_splash_screen_show_hide.h"
#include "game/ui/game_ui_with_background.h"

namespace KO::Scripts {
struct KoItemAsset;
}

namespace KO::Scripts::Ui {

class KoStrikeFeedback;

class KoUi : public VexaSingleton<KoUi> {
 public:
  // ---- covers
  engine::Ref<KOSplashScreenShowHide> startGameSplashScreen;  // while the game starts and the lobby loads
  engine::Ref<Vexa::VexaCore::Scripts::VexaUi::VexaShowHideCanvasGroup>
      loadLevelSplashScreen;  // while a level loads

  // ---- plain screens
  engine::Ref<engine::Canvas> lobbyCanvas;                // the whole lobby canvas
  engine::Ref<engine::SceneObject> lobby;                 // the lobby screen
  engine::Ref<engine::SceneObject> lobbyButtonStartGame;  // the lobby's play button
  engine::Ref<engine::SceneObject> lobbyButtonStartShop;  // in its place while the lobby hero is not owned
  engine::Ref<engine::SceneObject> topPanelUI;            // the gold and gems bar
  engine::Ref<engine::SceneObject> shopUi;
  engine::Ref<engine::SceneObject> heroSelectUi;
  engine::Ref<engine::SceneObject> heroSelectUiCamera;  // shown and hidden with heroSelectUi
  engine::Ref<engine::SceneObject> inventoryUi;
  engine::Ref<engine::SceneObject> functionalUnavailableUi;
  // The new-chest panel (its KoShowNewChest is set up on opening) and the chest-rewards panel
  // (KoShopChestRewards).
  engine::Ref<engine::SceneObject> showNewChest;
  engine::Ref<engine::SceneObject> showChestRewards;

  // ---- faded panels
  GameUiWithBackground<> startLevelUi;  // before the player starts a level
  LoseUiWithBackground loseLevelUi;     // lose and continue
  GameUiWithBackground<> winLevelUi;    // level won
  GameUiWithBackground<> pauseLevelUi;

  // ---- during a level
  engine::Ref<engine::SceneObject> levelTimerBar;  // the countdown bar (and the level's HUD with it)
  engine::Ref<engine::Text> levelAlertText;        // "Combo X2" and the like
  engine::Ref<KoStrikeFeedback> strikeFeedback;    // a strike's gold rising and its coins flying

  // ---- the gold chest's card over the reward stage: what the chest gave ("New hero: Ranger!")
  engine::Ref<engine::SceneObject> chestRewardCard;
  engine::Ref<engine::Text> chestRewardCardText;

  // ---- covers
  void OpenSplashScreen(bool force);
  void CloseSplashScreen();
  // Shows the level-loading cover and calls `action` once it is fully shown; returns at once.
  // Without a cover the action runs at once, so the flow that waits for it goes on.
  void OpenLoadLevelSplashScreen(std::function<void()> action);
  void CloseLoadLevelSplashScreen();

  // ---- plain screens
  void LoadLobbyCanvas();
  void UnLoadLobbyCanvas();
  void OpenLobbyUi();
  void CloseLobbyUi();
  void OpenTopPanelUI();
  void CloseTopPanelUI();
  // The play button when `enable`, the button that leads to the shop otherwise.
  void LobbyButtonStartGameSetup(bool enable);
  void OpenShopUi();
  void CloseShopUi();
  void OpenSelectHero();
  void CloseSelectHero();
  void OpenInventory();
  void CloseInventory();
  void OpenFunctionalUnavailable();
  void CloseFunctionalUnavailable();
  void OpenShowNewChest(bool gold, int count);
  void CloseShowNewChest();
  void OpenChestUINormal();
  void CloseChestUINormal();
  void CloseChestRewards();
  // The chest-opening show; the rewards list and the gold flag are not used by it. The show: the
  // shop closes, the reward stage's sound plays, its first camera takes over for 0.5 s of game
  // time and its second for 5 s. Without a reward stage only the shop closes.
  template <class Items>
  void OpenChestRewards(const Items& /*items*/, bool /*gold*/) {
    Trace("OpenChestRewards");
    OpenChestSequence();
  }
  // The list a gold chest gives (the gold it "holds" first, then the hero or weapon granted, if
  // any): the same show, with the card naming what was granted over the stage and the lobby's
  // buttons hidden until the show ends.
  using ChestRewardList = std::vector<std::pair<std::shared_ptr<KoItemAsset>, int>>;
  void OpenChestRewards(const ChestRewardList& items, bool gold);
  // The card's line for a list: the hero or weapon it names, or that nothing new came.
  static std::string ChestRewardCardLine(const ChestRewardList& items);
  void OpenChestSequence();

  // ---- level HUD
  void ShowLevelUi();
  void HideLevelUi();  // also empties the alert, so the next level shows no stale one
  void ShowLevelAlert(std::string message);
  // A strike paid `gold` at `worldPosition`: "+5" rises there and coins fly to the gold counter.
  void ShowStrikeFeedback(glm::vec3 worldPosition, int gold);

  // ---- faded panels
  void InitStartLevelUi();
  void InitLevelLoseUi();
  void InitLevelWinUi();
  void InitLevelPauseUi();
  void OpenStartLevelUi();
  void CloseStartLevelUi();
  void OpenLevelLoseUi();
  void CloseLevelLoseUi();
  void OpenLevelWinUi();
  void CloseLevelWinUi();
  void OpenLevelPauseUi();
  void CloseLevelPauseUi();

 protected:
  // Puts every screen into its first state; calls the base first (it does nothing).
  void OnStart() override;

 private:
  static void Trace(const char* op);
  static void SetActive(const engine::Ref<engine::SceneObject>& object, bool active);
  engine::Task<void> OpenLoadLevelSplashScreenAsync(std::function<void()> action);
  engine::Routine ChestSequence(bool card);
};

}  // namespace KO::Scripts::Ui
