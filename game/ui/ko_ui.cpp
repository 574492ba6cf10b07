/*
 * Carries out the open and close operations of the game's screens, mostly by tracing the call and
 * switching an object or forwarding to a panel. OnStart brings all of them to a known state before
 * the game flow begins to use them. Two operations take time: the level cover runs as a task that
 * calls its action after the fade, and the chest show runs as a routine that hands the lobby's
 * idle camera to the reward stage. Both hold checked references across their waits, because a
 * scene change may remove the objects meanwhile.
 */
#include "game/ui/ko_ui.h"

#include <utility>

#include "core/boot/vexa_log.h"
#include "core/settings/vexa_strings.h"
#include "engine/core/trace.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/task/waits.h"
#include "game/economy/ko_inventory_and_stats_manager.h"
#include "game/economy/ko_reward_manager.h"
#include "game/economy/ko_show_new_chest.h"
#include "game/flow/ko_game_controller.h"
#include "game/flow/ko_game_sounds.h"
#include "game/gameplay/ko_camera_switch.h"
#include "game/ui/ko_strike_feedback.h"

namespace KO::Scripts::Ui {

namespace {
constexpr std::string_view kSystem = "KoUi";
}  // namespace

void KoUi::Trace(const char* op) {
  if (engine::Trace::Enabled()) engine::Trace::Write("ui", {{"op", op}});
}

// Accepts an unset reference, which lets the operations below pass their fields without a check of
// their own.
void KoUi::SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void KoUi::OnStart() {
  VexaSingleton<KoUi>::OnStart();
  // The screens are drawn over the 3D view whatever the scene was laid out with.
  for (engine::Canvas* canvas : GetComponentsInChildren<engine::Canvas>(false))
    canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
  // A camera left under the screens for laying them out would draw over the game's own.
  if (auto* camera = GetComponentInChildren<engine::Camera>(false))
    engine::Destroy(&camera->GetSceneObject());

  // The splash is opened before the other screens are put away.
  OpenSplashScreen(true);
  if (loadLevelSplashScreen) {
    loadLevelSplashScreen->GetSceneObject().SetActive(true);
    loadLevelSplashScreen->Hide(true);
  }

  CloseLobbyUi();
  CloseTopPanelUI();
  InitStartLevelUi();
  // Leaves the level cover inactive, which is the state OpenLoadLevelSplashScreenAsync tests for
  // when it next opens the cover.
  CloseLoadLevelSplashScreen();
  HideLevelUi();
  InitLevelLoseUi();
  InitLevelWinUi();
  InitLevelPauseUi();
  CloseInventory();
  CloseSelectHero();
  CloseShopUi();
  CloseFunctionalUnavailable();
  CloseShowNewChest();
  CloseChestRewards();
  // The canvas has its own switch beside the lobby object: OpenLobbyUi does not activate it,
  // LoadLobbyCanvas does.
  UnLoadLobbyCanvas();
}

// ---- covers

void KoUi::OpenSplashScreen(bool force) {
  Trace("OpenSplashScreen");
  if (!startGameSplashScreen) return;
  startGameSplashScreen->GetSceneObject().SetActive(true);
  // Only a forced opening also enables the splash component; otherwise its enabled state is left
  // as it was.
  if (force) startGameSplashScreen->SetEnabled(true);
  startGameSplashScreen->Show(true);
}

void KoUi::CloseSplashScreen() {
  Trace("CloseSplashScreen");
  if (startGameSplashScreen) startGameSplashScreen->Hide(false);
}

void KoUi::OpenLoadLevelSplashScreen(std::function<void()> action) {
  Trace("OpenLoadLevelSplashScreen");
  // The task is started and not awaited, so the caller goes on at once and has to put whatever
  // depends on the cover into the action.
  OpenLoadLevelSplashScreenAsync(std::move(action)).Forget();
}

// The action is taken by value, so it lives in the task's own frame and outlasts the caller's copy
// during the waits.
engine::Task<void> KoUi::OpenLoadLevelSplashScreenAsync(std::function<void()> action) {
  // Held by reference: the cover may go with the scene while this waits.
  engine::Ref<Vexa::VexaCore::Scripts::VexaUi::VexaShowHideCanvasGroup> cover = loadLevelSplashScreen;
  if (cover && !cover->GetSceneObject().ActiveSelf()) {
    VexaLog::Log(kSystem, "SetActive Start");
    cover->GetSceneObject().SetActive(true);
    VexaLog::Log(kSystem, "SetActive End");
    // A cover that was just activated gets to the end of that frame before its fade starts; one
    // already active skips this wait.
    co_await engine::EndOfFrame();
    VexaLog::Log(kSystem, "SetActive end of frame");
  }
  // The reference is tested again because the wait above may have outlived the cover. Without one
  // the time is 0 and the action still runs, so a caller's flow does not hang.
  const int fadeMs = cover ? cover->Show(false) : 0;
  // Game time, tested once per frame; a cover already shown (0 ms) calls the action at once.
  if (fadeMs > 0) co_await engine::Delay(fadeMs, engine::DelayKind::Scaled, engine::Phase::Update);
  if (action) action();
}

void KoUi::CloseLoadLevelSplashScreen() {
  Trace("CloseLoadLevelSplashScreen");
  // Switches the object off with no fade, unlike CloseSplashScreen, which asks its cover to hide.
  if (loadLevelSplashScreen) loadLevelSplashScreen->GetSceneObject().SetActive(false);
}

// ---- plain screens

void KoUi::LoadLobbyCanvas() {
  Trace("LoadLobbyCanvas");
  if (lobbyCanvas) lobbyCanvas->GetSceneObject().SetActive(true);
}

void KoUi::UnLoadLobbyCanvas() {
  Trace("UnLoadLobbyCanvas");
  if (lobbyCanvas) lobbyCanvas->GetSceneObject().SetActive(false);
}

void KoUi::OpenLobbyUi() {
  Trace("OpenLobbyUi");
  SetActive(lobby, true);
}

void KoUi::CloseLobbyUi() {
  Trace("CloseLobbyUi");
  SetActive(lobby, false);
}

void KoUi::OpenTopPanelUI() {
  Trace("OpenTopPanelUI");
  SetActive(topPanelUI, true);
}

void KoUi::CloseTopPanelUI() {
  Trace("CloseTopPanelUI");
  SetActive(topPanelUI, false);
}

// The two buttons get opposite states in one call, so a change here must keep them from showing
// together.
void KoUi::LobbyButtonStartGameSetup(bool enable) {
  Trace("LobbyButtonStartGameSetup");
  SetActive(lobbyButtonStartGame, enable);
  SetActive(lobbyButtonStartShop, !enable);
}

void KoUi::OpenShopUi() {
  Trace("OpenShopUi");
  SetActive(shopUi, true);
}

void KoUi::CloseShopUi() {
  Trace("CloseShopUi");
  SetActive(shopUi, false);
}

void KoUi::OpenSelectHero() {
  Trace("OpenSelectHero");
  SetActive(heroSelectUi, true);
  // The screen's camera follows the screen in both directions; left on after closing, it would go
  // on drawing for a hidden screen.
  SetActive(heroSelectUiCamera, true);
}

void KoUi::CloseSelectHero() {
  Trace("CloseSelectHero");
  SetActive(heroSelectUi, false);
  SetActive(heroSelectUiCamera, false);
}

void KoUi::OpenInventory() {
  Trace("OpenInventory");
  SetActive(inventoryUi, true);
}

void KoUi::CloseInventory() {
  Trace("CloseInventory");
  SetActive(inventoryUi, false);
}

void KoUi::OpenFunctionalUnavailable() {
  Trace("OpenFunctionalUnavailable");
  SetActive(functionalUnavailableUi, true);
}

void KoUi::CloseFunctionalUnavailable() {
  Trace("CloseFunctionalUnavailable");
  SetActive(functionalUnavailableUi, false);
}

void KoUi::OpenShowNewChest(bool gold, int count) {
  Trace("OpenShowNewChest");
  if (!showNewChest) return;
  // The panel receives its chest kind and count before it is activated, so it does not appear with
  // the values of an earlier chest.
  if (auto* panel = showNewChest->GetComponent<Shop::KoShowNewChest>()) panel->Setup(gold, count);
  SetActive(showNewChest, true);
}

void KoUi::CloseShowNewChest() {
  Trace("CloseShowNewChest");
  SetActive(showNewChest, false);
}

void KoUi::OpenChestUINormal() {
  // The sound is requested before the panel is looked at, so it does not depend on the panel being
  // set.
  KoGameSounds::ChestOpen();
  Trace("OpenChestUINormal");
  SetActive(showChestRewards, true);
}

void KoUi::CloseChestUINormal() {
  Trace("CloseChestUINormal");
  SetActive(showChestRewards, false);
}

void KoUi::CloseChestRewards() {
  Trace("CloseChestRewards");
  SetActive(showChestRewards, false);
}

void KoUi::OpenChestSequence() {
  Trace("OpenChestSequence");
  // Runs the show without the card, so the lobby's buttons are left alone.
  StartRoutine(ChestSequence(false));
}

// The first hero or weapon in the list decides the line; null assets and other item types are
// passed over. A list of gold and then a weapon gives the weapon line, while an empty list or one
// with gold alone gives the "nothing new" text.
std::string KoUi::ChestRewardCardLine(const ChestRewardList& items) {
  for (const auto& [asset, amount] : items) {
    if (!asset) continue;
    if (asset->koItemType == KoItemType::Hero)
      return VexaStrings::Format("chest.new_hero", VexaStrings::Translate(asset->name));
    if (asset->koItemType == KoItemType::Weapon)
      return VexaStrings::Format("chest.new_weapon", VexaStrings::Translate(asset->name));
  }
  return VexaStrings::Get("chest.nothing_new");
}

void KoUi::OpenChestRewards(const ChestRewardList& items, bool gold) {
  Trace("OpenChestRewards");
  // The card needs both a gold chest and a card object; if either is lacking, the plain show runs
  // and the items are not read.
  if (!gold || !chestRewardCard) {
    OpenChestSequence();
    return;
  }
  const std::string line = ChestRewardCardLine(items);
  if (chestRewardCardText) chestRewardCardText->text = line;
  // The card's line is traced, so a run can be judged by what the player was told.
  if (engine::Trace::Enabled()) engine::Trace::Write("ui", {{"op", "ShowChestRewardCard"}, {"text", line}});
  // This path starts the routine itself to pass true, so it writes the record OpenChestSequence
  // would have written. Traces then show the same operation for both kinds of show.
  Trace("OpenChestSequence");
  StartRoutine(ChestSequence(true));
}

// Closes the shop, puts up the card if asked, starts the stage's show and, with a card, waits to
// take it down again. The lobby is hidden only in the card case, so only that case has to restore
// it.
engine::Routine KoUi::ChestSequence(bool card) {
  // Goes through the controller and not this class's own CloseShopUi, so the controller takes part
  // in the change.
  if (KoGameController* controller = KoGameController::Existing()) controller->CloseShopUi();
  if (card) {
    // The card stands over the stage; the lobby's buttons would cover the hero being shown.
    SetActive(chestRewardCard, true);
    CloseLobbyUi();
  }
  engine::Ref<KoUi> self(this);
  // Shared by both endings of the card. It does nothing without a card or once this object is
  // gone, which matters because it runs after a wait of several seconds.
  const auto endCard = [self, card] {
    if (!card || !self) return;
    SetActive(self->chestRewardCard, false);
    KoGameController* controller = KoGameController::Existing();
    // The player may have left the lobby during the show; reopening its screen then would lay it
    // over another state.
    if (controller != nullptr && controller->CurrentState() == GameControllerState::Lobby)
      self->OpenLobbyUi();
  };
  Shop::KoRewardManager* stage = Shop::KoRewardManager::Existing();
  if (stage == nullptr) {
    // No stage to show: the card alone stays for the show's length.
    if (card) {
      co_await engine::WaitForSeconds(5.5);
      endCard();
    }
    co_return;
  }
  // The lobby's idle view gives way to the show while it runs.
  engine::Ref<engine::VirtualCamera> idle;
  // The idle camera is found by its exact object name among the switch's direct children, so
  // renaming or nesting it in the scene breaks the search. If it is not found, idle stays null and
  // the show is still started.
  if (auto* cameraSwitch = engine::FindFirstObjectOfType<KOCameraSwitch>()) {
    for (engine::Transform* child : cameraSwitch->GetTransform().Children())
      if (child->GetSceneObject().Name() == "CM vcam PlayerIdle")
        idle = child->GetSceneObject().GetComponent<engine::VirtualCamera>();
  }
  // The stage is not waited for here: without a card the routine ends right after this call.
  stage->PlayShow(idle);
  if (card) {
    // The card stays as long as the show (half a second, then five).
    co_await engine::WaitForSeconds(5.5);
    // The 5.5 seconds are counted here separately from the stage's own timing, so a change to the
    // show's length has to be made in both waits of this routine too.
    endCard();
  }
}

// ---- level HUD

void KoUi::ShowLevelUi() {
  Trace("ShowLevelUi");
  SetActive(levelTimerBar, true);
  if (levelAlertText) levelAlertText->GetSceneObject().SetActive(true);
}

void KoUi::ShowStrikeFeedback(glm::vec3 worldPosition, int gold) {
  Trace("ShowStrikeFeedback");
  if (strikeFeedback) strikeFeedback->Show(worldPosition, gold);
}

void KoUi::HideLevelUi() {
  Trace("HideLevelUi");
  SetActive(levelTimerBar, false);
  // Without an alert text there is nothing further to hide or empty; the timer bar has already
  // been handled.
  if (!levelAlertText) return;
  levelAlertText->GetSceneObject().SetActive(false);
  levelAlertText->text.clear();
}

void KoUi::ShowLevelAlert(std::string message) {
  Trace("ShowLevelAlert");
  // Sets the words only. Whether they can be seen is decided by ShowLevelUi and HideLevelUi.
  if (levelAlertText) levelAlertText->text = std::move(message);
}

// ---- faded panels

void KoUi::InitStartLevelUi() {
  Trace("InitStartLevelUi");
  // Init is called for the four faded panels from OnStart, so they are prepared before the flow
  // opens one.
  startLevelUi.Init();
}

void KoUi::InitLevelLoseUi() {
  Trace("InitLevelLoseUi");
  loseLevelUi.Init();
}

void KoUi::InitLevelWinUi() {
  Trace("InitLevelWinUi");
  winLevelUi.Init();
}

void KoUi::InitLevelPauseUi() {
  Trace("InitLevelPauseUi");
  pauseLevelUi.Init();
}

void KoUi::OpenStartLevelUi() {
  Trace("OpenStartLevelUi");
  // Showing the panel and its background is left to the panel object; this and the operations
  // below only trace and forward.
  startLevelUi.Open();
}

void KoUi::CloseStartLevelUi() {
  Trace("CloseStartLevelUi");
  startLevelUi.Close();
}

void KoUi::OpenLevelLoseUi() {
  Trace("OpenLevelLoseUi");
  loseLevelUi.Open();
}

void KoUi::CloseLevelLoseUi() {
  Trace("CloseLevelLoseUi");
  loseLevelUi.Close();
}

void KoUi::OpenLevelWinUi() {
  Trace("OpenLevelWinUi");
  winLevelUi.Open();
}

void KoUi::CloseLevelWinUi() {
  Trace("CloseLevelWinUi");
  winLevelUi.Close();
}

void KoUi::OpenLevelPauseUi() {
  Trace("OpenLevelPauseUi");
  pauseLevelUi.Open();
}

void KoUi::CloseLevelPauseUi() {
  Trace("CloseLevelPauseUi");
  pauseLevelUi.Close();
}

}  // namespace KO::Scripts::Ui
