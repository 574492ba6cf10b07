/*
 * Runs the flow as a state machine: SetCurrentState does the old state's exit work, stores the new
 * value, then does the new state's entry work. Entry work that must wait goes on as a task or
 * callback, which writes the next state itself once scenes, covers or delays are done. A won run
 * thus passes through PlayLevelWinStarting, PlayLevelWin, UnLoadingLevel and LoadingLevel to
 * PlayLevelWaitUserStart. Operations called by screens and collisions test the current state where
 * a late or repeated event must be ignored. The tally in _levelRewards outlives pauses and
 * continues, and restarts with the first play after a load.
 */
#include "game/flow/ko_game_controller.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/boot/vexa_game_core.h"
#include "core/boot/vexa_log.h"
#include "core/scenes/vexa_scene_manager.h"
#include "engine/camera/camera_rig.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/engine.h"
#include "engine/platform/application/application.h"
#include "engine/platform/application/haptics.h"
#include "engine/platform/application/random.h"
#include "engine/save/save_store.h"
#include "engine/scene/transform.h"
#include "engine/task/waits.h"
#include "engine/time/time.h"
#include "game/economy/ko_balance.h"
#include "game/economy/ko_economy_trace.h"
#include "game/economy/ko_inventory_and_stats_manager.h"
#include "game/economy/ko_reward_manager.h"
#include "game/flow/ko_game_sounds.h"
#include "game/flow/ko_level_stars.h"
#include "game/flow/ko_timer.h"
#include "game/gameplay/ko_player_controller.h"
#include "game/gameplay/ko_player_move.h"
#include "game/gameplay/ko_start_level_spawn_point.h"
#include "game/gameplay/qo_explosive_item.h"
#include "game/ui/ko_ui.h"
#include "services/ko_notification.h"
#include "services/vexa_ad_controller.h"

using KO::Scripts::KoInventoryAndStatsManager;
using KO::Scripts::Ui::KoUi;
using State = GameControllerState;

namespace {

// The screen root lives in the same scene as the controller; the flow assumes it is there.
KoUi* Ui() {
  return KoUi::Instance();
}

KoInventoryAndStatsManager* Inventory() {
  return KoInventoryAndStatsManager::Instance();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The state property

void KoGameController::SetCurrentState(GameControllerState value) {
  // The check comes first, so a bad value throws before any exit work has run and the old state
  // stays intact.
  const int raw = static_cast<int>(value);
  if (raw < 0 || raw >= kGameControllerStateCount)
    throw std::out_of_range(fmt::format("CurrentState: {} is not a GameControllerState", raw));
  // Traced before the equality test, so a write that changes nothing still leaves a record with
  // the same "from" and "to".
  if (engine::Trace::Enabled())
    engine::Trace::Write(
        "state", {{"from", std::string(ToString(_currentState))}, {"to", std::string(ToString(value))}});
  if (value == _currentState) return;
  // Exit work still sees the old value in _currentState and entry work already sees the new one.
  // Entry work may therefore write the state again, as PlayLevel does when it pauses itself at
  // once.
  Exit(_currentState);
  _currentState = value;
  Enter(value);
}

void KoGameController::Exit(GameControllerState state) {
  switch (state) {
    case State::Lobby:
      // A chest's reward show belongs to the lobby; its cameras must not show the level.
      if (auto* stage = KO::Scripts::Shop::KoRewardManager::Existing()) stage->EndShow();
      Ui()->CloseLoadLevelSplashScreen();
      Ui()->CloseLobbyUi();
      VexaSceneManager::Unload(LobbySceneName, nullptr);
      Ui()->UnLoadLobbyCanvas();
      break;
    case State::LoadingLevel:
      Ui()->CloseSplashScreen();
      Ui()->CloseLoadLevelSplashScreen();
      Ui()->CloseTopPanelUI();
      break;
    case State::PlayLevelWaitStartingAfterUserStart:
      Ui()->CloseStartLevelUi();
      KOTimer::Instance()->Reset();
      break;
    case State::PlayLevel:
      // Adds this stretch of play to the run's time. Played from 10 to 25 and, after a pause, from
      // 25 to 40, the run gets 15 + 15 = 30 seconds. Leaving for PlayLevelWinStarting also passes
      // here, so the time is complete before the stars are worked out.
      _levelRewards.Seconds += engine::Time::time() - _playStartedAt;
      Ui()->CloseTopPanelUI();
      Ui()->HideLevelUi();
      Ui()->OpenTopPanelUI();
      break;
    case State::PlayLevelPause:
      Ui()->CloseLevelPauseUi();
      // Done on exit, whatever comes next: a restart or a return to the lobby from the pause panel
      // must not go on with time stopped.
      SetTimeScale(1.f);
      break;
    case State::PlayLevelLose:
      CloseLoseUiLater().Forget();
      break;
    case State::PlayLevelWin:
      CloseWinUiLater().Forget();
      break;
    default:
      break;
  }
}

void KoGameController::Enter(GameControllerState state) {
  // Null while no hero is spawned, so the cases below test it. It is read before the entry work: a
  // task that spawns a new hero has to ask again.
  KoPlayerController* hero = InGamePlayerController();
  switch (state) {
    case State::LobbyLoading:
      LobbyLoadingEntry().Forget();
      break;
    case State::Lobby:
      Ui()->OpenLobbyUi();
      Ui()->OpenTopPanelUI();
      break;
    case State::UnLoadingLevel: {
      // The cover's fade and the unload call back later: through a reference, so a controller
      // destroyed meanwhile (the game scene unloaded, the program quitting) is left alone.
      engine::Ref<KoGameController> self(this);
      Ui()->OpenLoadLevelSplashScreen([self] {
        if (!self) return;
        // Closes the scene that was opened, not the one the stored level number names; LvlUp has
        // already moved that number on when a win leads here.
        self->Levels.UnloadCurrentLevel([self] {
          if (self) self->SetCurrentState(State::LoadingLevel);
        });
      });
      break;
    }
    case State::LoadingLevel: {
      // Only marks the tally as stale. The old figures stay readable during loading and are
      // cleared on the first entry into PlayLevel.
      _levelRewardsFresh = true;
      engine::Ref<KoGameController> self(this);
      Ui()->OpenLoadLevelSplashScreen([self] {
        if (!self) return;
        self->Levels.LoadCurrentLevel([self](engine::Scene level) {
          if (self) self->LevelLoaded(level).Forget();
        });
      });
      break;
    }
    case State::PlayLevelWaitUserStart:
      Ui()->OpenTopPanelUI();
      Ui()->OpenStartLevelUi();
      if (hero) {
        hero->IdleCamera();
        hero->Idle();
      }
      // The level's first view is the hero's, at once: no swing from the lobby or the last level.
      engine::CameraRig::Cut();
      break;
    case State::PlayLevelWaitUserStartAfterRespawn:
      // Survives the coming entry into PlayLevel, because only LoadingLevel marks the tally for
      // clearing.
      ++_levelRewards.Continues;
      RespawnEntry().Forget();
      break;
    case State::PlayLevelWaitStartingAfterUserStart:
      WaitStartingEntry().Forget();
      break;
    case State::PlayLevel:
      if (_levelRewardsFresh) _levelRewards = KoLevelRewards{};
      _levelRewardsFresh = false;
      // Restarted on each entry, resumes included, since the exit work has already added the
      // previous stretch.
      _playStartedAt = engine::Time::time();
      Ui()->ShowLevelUi();
      Ui()->CloseLevelPauseUi();
      if (hero) {
        hero->FollowCamera();
        hero->Run();
        SetTimeScale(1.f);
      }
      // A run that starts while the application is paused (focus lost during the start) starts
      // paused: coming back must not find it running.
      if (engine::Application::IsPaused()) PauseGameByUser();
      break;
    case State::PlayLevelPause:
      Ui()->OpenLevelPauseUi();
      SetTimeScale(0.f);
      break;
    case State::PlayLevelLose:
      LoseEntry().Forget();
      break;
    case State::PlayLevelWinStarting:
      WinStartingEntry().Forget();
      break;
    case State::PlayLevelWin:
      // The stars go into the tally before the win panel opens, so the panel can show them.
      RecordStars();
      Levels.LvlUp();
      Ui()->OpenLevelWinUi();
      KoGameSounds::WinStinger();
      break;
    case State::PlayerLevelOnBoard:
      // This state has no exit work of its own; the entry work of PlayerOffBoard sets time running
      // again.
      SetTimeScale(0.f);
      break;
    case State::PlayerOffBoard:
      SetTimeScale(1.f);
      Ui()->OpenTopPanelUI();
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Lifecycle and start-up

void KoGameController::OnCreate() {
  Log("Awake");
}

void KoGameController::OnStart() {
  StartUp().Forget();
}

void KoGameController::OnDestroy() {
  // Tasks that are waiting read this flag when they resume and stop before they change the flow.
  _destroyed = true;
  VexaSingleton::OnDestroy();
}

// Chooses the first state: the lobby when no level scene is open, otherwise straight into loading.
// Without a loaded core it destroys its own scene object and goes no further.
engine::Task<void> KoGameController::StartUp() {
  Log("Start");
  if (VexaGameCore::State() != CoreState::Loaded) {
    // The game scene was opened before the framework booted.
    engine::Destroy(&GetSceneObject());
    Log("Загрузка сцены до ядра в редакторе.");
    co_return;
  }
  KoNotification::Instantiate(true);
  // With a level scene already open, LoadingLevel makes that scene's level the current one and
  // loads it afresh.
  if (Levels.NoLevelSceneInHierarchy()) {
    Ui()->OpenSplashScreen(true);
    co_await engine::Delay(250, engine::DelayKind::Real);
    if (_destroyed) co_return;
    OpenLobby();
  } else {
    // A level scene is already open: it is the one played.
    LoadCurrentLevel();
  }
}

// Entry work of LobbyLoading. The level's unload gets no callback because nothing here waits for
// it; an open lobby scene is used as it is, otherwise one is loaded, and both ways end in
// LobbyReady.
engine::Task<void> KoGameController::LobbyLoadingEntry() {
  Ui()->OpenSplashScreen(false);
  Levels.UnloadCurrentLevel(nullptr);
  if (auto lobby = VexaSceneManager::GetSceneIfOpen(LobbySceneName)) {
    LobbyReady(*lobby).Forget();
  } else {
    engine::Ref<KoGameController> self(this);
    VexaSceneManager::LoadAdditively(
        LobbySceneName,
        [self](engine::Scene scene) {
          if (self) self->LobbyReady(scene).Forget();
        },
        false);
  }
  co_return;
}

// Finishes the way into the lobby under the splash screen. The splash closes last, after the
// lobby's canvas has been loaded, so the player does not see the lobby being put together.
engine::Task<void> KoGameController::LobbyReady(engine::Scene lobby) {
  // A named local, never a capturing lambda inside the co_await (docs/reliability.md).
  auto lobbyOpen = [this] { return VexaSceneManager::GetSceneIfOpen(LobbySceneName).has_value(); };
  co_await engine::WaitUntil(std::move(lobbyOpen));
  if (_destroyed) co_return;
  SetCurrentState(State::Lobby);
  engine::Scenes::SetActive(lobby);
  co_await engine::Delay(100);
  if (_destroyed) co_return;
  Ui()->LoadLobbyCanvas();
  Ui()->CloseSplashScreen();
}

// ---------------------------------------------------------------------------------------------
// Levels and the hero

engine::Task<void> KoGameController::LevelLoaded(engine::Scene level) {
  auto levelOpen = [this] {
    return VexaSceneManager::GetSceneIfOpen(Levels.GetCurrentSceneName()).has_value();
  };
  co_await engine::WaitUntil(std::move(levelOpen));
  if (_destroyed) co_return;
  Log("SceneLoaded");
  co_await SpawnPlayer();
  if (_destroyed) co_return;
  engine::Scenes::SetActive(level);
  co_await engine::EndOfFrame();
  if (_destroyed) co_return;
  SetCurrentState(State::PlayLevelWaitUserStart);
}

// Replaces the hero. It waits frame by frame until a KoStartLevelSpawnPoint exists, so each level
// scene needs one: without it the wait ends only when the controller is destroyed, and loading
// does not finish.
engine::Task<void> KoGameController::SpawnPlayer() {
  // Cleared first, so InGamePlayerController gives null during the whole replacement and nobody
  // gets the old hero.
  _inGamePlayerControllerSpawned = false;
  if (KoPlayerController* old = _inGamePlayerController.Get(); old && !old->IsDestroyed()) {
    old->SetEnabled(false);
    engine::Destroy(&old->GetSceneObject());
  }
  _inGamePlayerController.Reset();
  for (;;) {
    // Tested on every pass, since the controller may be destroyed during the frame waited below.
    if (_destroyed) co_return;
    if (auto* spawn = engine::FindFirstObjectOfType<KoStartLevelSpawnPoint>()) {
      if (!playerWithCameraPrefab) {
        VexaLog::LogError(kErrorColor, kErrorSystem, "playerWithCameraPrefab is not set; no hero is spawned");
        co_return;
      }
      engine::SceneObject* rig = engine::Instantiate(*playerWithCameraPrefab, &spawn->GetTransform(), false);
      _inGamePlayerController = rig->GetComponent<KoPlayerController>();
      _inGamePlayerControllerSpawned = true;
      co_return;
    }
    co_await engine::EndOfFrame();
  }
}

engine::Task<void> KoGameController::RespawnEntry() {
  KoGameSounds::Continue();
  Ui()->OpenTopPanelUI();
  Ui()->OpenStartLevelUi();
  // Where the run ended: the new hero stands there, not at the spawn point, and faces the way
  // the track runs there (after a corner that is not the spawn point's heading).
  std::optional<KoPlayerMove::Placement> endedAt;
  // Read before SpawnPlayer, which destroys the old hero. With no hero or no playerMove the
  // placement stays empty and the new hero remains where it was spawned.
  if (KoPlayerController* old = InGamePlayerController(); old && old->playerMove)
    endedAt = old->playerMove->CurrentPlacement();
  co_await SpawnPlayer();
  if (_destroyed) co_return;
  KoPlayerController* hero = InGamePlayerController();
  if (hero && endedAt && hero->playerMove) hero->playerMove->StandAt(*endedAt);
  // Reset here for the waiting screen, and once more when PlayLevelWaitStartingAfterUserStart is
  // left.
  KOTimer::Instance()->Reset();
  if (hero) {
    hero->FollowCamera();
    hero->Idle();
  }
  // The new hero's view at once, from the first frame of "Tap to start": no swing from the
  // fallen hero's view.
  engine::CameraRig::Cut();
}

engine::Task<void> KoGameController::WaitStartingEntry() {
  auto levelOpen = [this] {
    return VexaSceneManager::GetSceneIfOpen(Levels.GetCurrentSceneName()).has_value();
  };
  co_await engine::WaitUntil(std::move(levelOpen));
  // Even if the level is already open, this puts the change to PlayLevel in a later frame, after
  // the SetCurrentState call that started this task has returned.
  co_await engine::NextFrame();
  if (_destroyed) co_return;
  SetCurrentState(State::PlayLevel);
}

// The part before the delay runs inside SetCurrentState, so the camera is changed before Lose
// makes the hero die. The hero is looked up again after the delay, as it may be gone by then.
engine::Task<void> KoGameController::LoseEntry() {
  if (KoPlayerController* hero = InGamePlayerController()) hero->IdleCamera();
  Ui()->OpenTopPanelUI();
  co_await engine::Delay(2000);
  if (_destroyed) co_return;
  Ui()->OpenLevelLoseUi();
  KoGameSounds::LoseStinger();
  if (KoPlayerController* hero = InGamePlayerController()) hero->Idle();
}

// The camera changes after 250 and the win state follows after another 1550, so the finish takes
// 1800 in all.
engine::Task<void> KoGameController::WinStartingEntry() {
  if (KoPlayerController* hero = InGamePlayerController()) hero->Idle();
  co_await engine::Delay(250);
  if (_destroyed) co_return;
  if (KoPlayerController* hero = InGamePlayerController()) hero->IdleCamera();
  co_await engine::Delay(1550);
  if (_destroyed) co_return;
  SetCurrentState(State::PlayLevelWin);
}

// Static, so it needs no controller after the delay; it asks whether the screen root still exists
// because that may have gone too.
engine::Task<void> KoGameController::CloseLoseUiLater() {
  co_await engine::Delay(50);
  if (KoUi::HasInstance()) KoUi::Instance()->CloseLevelLoseUi();
}

engine::Task<void> KoGameController::CloseWinUiLater() {
  co_await engine::Delay(50);
  if (KoUi::HasInstance()) KoUi::Instance()->CloseLevelWinUi();
}

// Gives a hero only when one was spawned, the reference still holds it and it is not destroyed.
// Callers must test for null each time and not keep the pointer across a wait.
KoPlayerController* KoGameController::InGamePlayerController() const {
  KoPlayerController* hero = _inGamePlayerController.Get();
  return _inGamePlayerControllerSpawned && hero != nullptr && !hero->IsDestroyed() ? hero : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Operations

void KoGameController::OpenLobby() {
  SetCurrentState(State::LobbyLoading);
}

void KoGameController::LoadCurrentLevel() {
  SetCurrentState(State::LoadingLevel);
}

// The open level scene is not closed here: KoGameLevels::LoadCurrentLevel finds it, unloads it and
// then loads it again.
void KoGameController::Restart() {
  SetCurrentState(State::LoadingLevel);
}

// Accepts a tap only in the two waiting states, so a second tap during the start does nothing.
void KoGameController::StartGameByUser() {
  if (_currentState == State::PlayLevelWaitUserStart ||
      _currentState == State::PlayLevelWaitUserStartAfterRespawn)
    SetCurrentState(State::PlayLevelWaitStartingAfterUserStart);
}

void KoGameController::OnApplicationPause(bool paused) {
  if (paused) PauseGameByUser();
}

void KoGameController::PauseGameByUser() {
  if (_currentState == State::PlayLevel) SetCurrentState(State::PlayLevelPause);
}

void KoGameController::ResumeGameByUser() {
  SetCurrentState(State::PlayLevel);
}

void KoGameController::OnBoardByUser() {
  SetCurrentState(State::PlayerLevelOnBoard);
}

// Passes through PlayerOffBoard for its entry work alone, which restores the time scale and the
// top panel, and goes on to PlayLevel in the same call.
void KoGameController::OffBoardByUser() {
  SetCurrentState(State::PlayerOffBoard);
  SetCurrentState(State::PlayLevel);
}

// Returns true only for the call that ends the run. A second cause arriving later finds another
// state and gets false, so the hero dies once.
bool KoGameController::Lose() {
  if (_currentState != State::PlayLevel) return false;
  // Set before the transition, so the cause is ready when the lose panel opens. A timer at exactly
  // 0 counts as Timer; 0.4 left, or no timer at all, counts as Barrier.
  _loseCause =
      KOTimer::HasInstance() && KOTimer::Instance()->timer <= 0.f ? KoLoseCause::Timer : KoLoseCause::Barrier;
  SetCurrentState(State::PlayLevelLose);  // its entry work runs up to its first wait
  if (KoPlayerController* hero = InGamePlayerController()) hero->Die();
  return true;
}

void KoGameController::RespawnOnRoadAndContinue() {
  auto& gems = Inventory()->PlayerGems;
  const int price = KO::Scripts::KoBalance::InUse().continueGems;  // content/data/balance.json
  // Having exactly the price is enough: at a price of 10, 10 gems leave 0, while 9 gems change
  // nothing and the state stays as it was.
  if (gems.Value() >= price) {
    {
      // A group like every payment: its economy record precedes the commit.
      engine::SaveTransaction transaction(engine::SaveStore::Current());
      gems.Set(gems.Value() - price);  // the inventory saves it
      KO::Scripts::TraceEconomy("continue for gems", price, "gems", gems.Value());
    }
    // Outside the block above, so the payment's transaction has ended before the respawn begins.
    SetCurrentState(State::PlayLevelWaitUserStartAfterRespawn);
  }
}

engine::Task<void> KoGameController::RespawnShowAd() {
  if (_waitingForAd) co_return;  // a second press while the first request waits
  _waitingForAd = true;
  engine::Ref<KoGameController> self(this);
  VexaAdController::DoAfter doAfter = [self](bool ok) {
    if (!self) return;
    // Cleared whatever the answer, so the button works again after a refusal. Only a true answer
    // leads to the respawn.
    self->_waitingForAd = false;
    if (ok) self->SetCurrentState(State::PlayLevelWaitUserStartAfterRespawn);
  };
  co_await VexaAdController::Instance()->ShowReward(std::move(doAfter));
}

// Pays the bonus and moves on when the advertisement answers, whether it was shown or not; the
// answer is only logged.
void KoGameController::LoadNextLevelOnWin() {
  if (_waitingForAd) return;  // a second press while the first request waits
  _waitingForAd = true;
  engine::Log::Info("Current Level has finished" + Levels.GetCurrentSceneName());
  engine::Ref<KoGameController> self(this);
  VexaAdController::Instance()
      ->ShowInterstitialAd([self](bool ok) {
        engine::Log::Info(std::string("Current Level has finished ShowInterstitialAd ") +
                          (ok ? "True" : "False"));
        if (!self) return;
        self->_waitingForAd = false;
        const int bonus = engine::Random::Range(3, 8);  // 3 to 7 gems
        KoNotification::Instance()->PushLocalNotifications(self->Levels.CurrentLevel());
        auto& gems = Inventory()->PlayerGems;
        {
          engine::SaveTransaction transaction(engine::SaveStore::Current());
          KoInventoryAndStatsManager::AddSaturating(gems, bonus);
          KO::Scripts::TraceEconomy("win bonus", 0, "gems", gems.Value(), {{"amount", bonus}});
        }
        // The answer may come after the player has left the win screen. The bonus is paid all the
        // same, but the flow is not pulled out of the state it has reached.
        if (self->_currentState == State::PlayLevelWin) self->SetCurrentState(State::UnLoadingLevel);
      })
      .Forget();
}

void KoGameController::CollideWithWin(engine::SceneObject* /*other*/) {
  if (_currentState != State::PlayLevel) return;
  // Changed first, so further contacts with the finish are dropped by the test above.
  SetCurrentState(State::PlayLevelWinStarting);
  engine::Haptics::Impact(engine::HapticImpact::Heavy);
}

// The haptic comes before the state test and is felt outside play too. In play the hero decides
// the outcome, and its answer is passed on.
bool KoGameController::CollideWithBarrier() {
  engine::Haptics::Impact(engine::HapticImpact::Heavy);
  if (_currentState != State::PlayLevel) return false;
  KoPlayerController* hero = InGamePlayerController();
  return hero != nullptr && hero->CollideWithBarrier();
}

// Learns what the strike paid by comparing the tally before and after the hero handles it. With
// gold going from 40 to 55 and strikes from 3 to 4, the feedback shows 15.
void KoGameController::CollideWithEnemy(engine::SceneObject* enemy) {
  if (_currentState != State::PlayLevel || enemy == nullptr) return;
  KoPlayerController* hero = InGamePlayerController();
  if (hero == nullptr) return;
  const int goldBefore = _levelRewards.Gold;
  const int strikesBefore = _levelRewards.Strikes;
  hero->CollideWithEnemy(enemy->GetComponent<QoExplosiveItem>());
  // The strike's gold rises where it happened and flies to the counter.
  if (_levelRewards.Strikes != strikesBefore)
    Ui()->ShowStrikeFeedback(enemy->GetTransform().Position(), _levelRewards.Gold - goldBefore);
}

void KoGameController::EarlyTriggerWithEnemy(engine::SceneObject* enemy) {
  if (_currentState != State::PlayLevel) return;
  if (KoPlayerController* hero = InGamePlayerController()) hero->EarlyTriggerWithEnemy(enemy);
}

// Only counts: the purse is not touched here. BestCombo keeps the highest sequence seen, so 5
// stays when a later strike reads 3.
int KoGameController::AddEnemyLootToTally(int goldPaid) {
  _levelRewards.Gold += goldPaid;
  ++_levelRewards.Strikes;
  if (KoInventoryAndStatsManager::HasInstance())
    _levelRewards.BestCombo = std::max(_levelRewards.BestCombo, Inventory()->skeletonsKilledComboSequence);
  return goldPaid;
}

void KoGameController::RecordStars() {
  _levelRewards.Stars = KoLevelStars::Earned(_levelRewards);
  // Filed under the scene that was opened, because the stored level number moves on with LvlUp.
  _levelRewards.NewBestStars = KoLevelStars::Record(Levels.OpenedSceneName(), _levelRewards.Stars);
}

// ---------------------------------------------------------------------------------------------
// Lobby menus: the panel work in every state; the lobby screen (and for the shop the top bar) is
// hidden and restored only in the lobby.

void KoGameController::OpenInventory() {
  Ui()->OpenInventory();
  if (_currentState == State::Lobby) Ui()->CloseLobbyUi();
}

void KoGameController::CloseInventory() {
  Ui()->CloseInventory();
  if (_currentState == State::Lobby) Ui()->OpenLobbyUi();
}

void KoGameController::OpenShopUi() {
  Ui()->OpenShopUi();
  if (_currentState == State::Lobby) {
    Ui()->CloseLobbyUi();
    Ui()->CloseTopPanelUI();
  }
}

void KoGameController::CloseShopUi() {
  Ui()->CloseShopUi();
  if (_currentState == State::Lobby) {
    Ui()->OpenLobbyUi();
    Ui()->OpenTopPanelUI();
  }
}

void KoGameController::OpenSelectHero() {
  Ui()->OpenSelectHero();
  if (_currentState == State::Lobby) Ui()->CloseLobbyUi();
}

void KoGameController::CloseSelectHero() {
  Ui()->CloseSelectHero();
  if (_currentState == State::Lobby) Ui()->OpenLobbyUi();
}

void KoGameController::SelectHeroLeft() {
  StepHero(-1);
}

void KoGameController::SelectHeroRight() {
  StepHero(+1);
}

// ---------------------------------------------------------------------------------------------

void KoGameController::Log(const std::string& message) {
  VexaLog::Log(kColor, kSystem, message);
}

void KoGameController::SetTimeScale(float scale) {
  engine::Time::SetTimeScale(scale);
}

// Steps round in a circle. With catalogue keys 1, 2 and 5, a step right from 5 gives 1 and a step
// left from 1 gives 5.
void KoGameController::StepHero(int direction) {
  KoInventoryAndStatsManager* inventory = Inventory();
  if (_allHeroesLobbyShown) {
    // Through the whole catalogue, from the hero shown in the lobby; owned or not.
    std::vector<int> keys;
    for (const auto& [key, asset] : inventory->heroes) keys.push_back(key);
    if (keys.empty()) return;
    const int selected = inventory->LobbySelectedCurrentHero.Value();
    auto at = std::find(keys.begin(), keys.end(), selected);
    int target = 0;
    // A selection that is not in the catalogue goes to the last key on a step left and to the
    // first on a step right.
    if (direction < 0)
      target = (at == keys.end() || at == keys.begin()) ? keys.back() : *(at - 1);
    else
      target = (at == keys.end() || at + 1 == keys.end()) ? keys.front() : *(at + 1);
    // Only an owned hero becomes the one played; any other is just shown in the lobby.
    if (inventory->PlayerHasHero(target))
      inventory->PlayerCurrentHero.Set(target);  // the lobby selection follows
    else
      inventory->LobbySelectedCurrentHero.Set(target);
    return;
  }
  // Through the owned heroes only, from the hero played.
  const auto& owned = inventory->PlayerHeroes.Value();
  if (owned.empty()) return;
  const int current = inventory->PlayerCurrentHero.Value();
  auto at = std::find_if(owned.begin(), owned.end(),
                         [current](const auto& item) { return item.itemKey == current; });
  if (direction < 0) {
    // Unlike the catalogue branch, a step left from a hero that is not in the owned list changes
    // nothing; a step right takes the first owned one.
    if (at == owned.end()) return;
    inventory->PlayerCurrentHero.Set(at == owned.begin() ? owned.back().itemKey : (at - 1)->itemKey);
  } else {
    inventory->PlayerCurrentHero.Set((at == owned.end() || at + 1 == owned.end()) ? owned.front().itemKey
                                                                                  : (at + 1)->itemKey);
  }
}
