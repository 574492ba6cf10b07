#pragma once
// The single authority over the flow of the game once the game scene is loaded: it loads the
// lobby, loads and reloads levels, spawns the hero, waits for the player to start, runs the level,
// pauses, and decides lose, continue and win. Every change of flow is a write of CurrentState,
// which runs the old state's exit work and the new state's entry work. The screens call its
// operations from their buttons; the hero's collision components report to it.
//
// Information lines go through VexaLog (they write nothing); each write of CurrentState is traced
// as kind "state" with "from" and "to".
#include <memory>
#include <string>

#include "core/singletons/vexa_singleton.h"
#include "engine/core/ref.h"
#include "engine/scene/template.h"
#include "engine/task/task.h"
#include "game/flow/game_controller_state.h"
#include "game/flow/ko_game_levels.h"
#include "game/flow/ko_level_rewards.h"

class KoPlayerController;
class QoExplosiveItem;
namespace engine {
class SceneObject;
}

class KoGameController : public VexaSingleton<KoGameController> {
 public:
  // Designer data, set by the game scene's builder.
  std::shared_ptr<const engine::Template> playerWithCameraPrefab;  // the hero rig, copied at each spawn
  std::string LobbySceneName = "Lobby";
  KoGameLevels Levels;

  // The controller of the game scene, or null when there is none (and never a new one). The
  // controller does not register itself when created; the first lookup finds it by search.
  static KoGameController* Existing() {
    if (HasInstance()) return Instance();
    return engine::FindFirstObjectOfType<KoGameController>() != nullptr ? Instance() : nullptr;
  }

  GameControllerState CurrentState() const { return _currentState; }
  // Runs the transition: nothing when equal; exit work of the old state, the new value, entry work
  // of the new one (entry work that waits goes on as a task). std::out_of_range for a value
  // outside the enumeration.
  void SetCurrentState(GameControllerState value);

  // ---- operations bound to screen controls and called by gameplay
  void OpenLobby();
  void LoadCurrentLevel();
  void Restart();
  void StartGameByUser();
  void PauseGameByUser();
  void ResumeGameByUser();
  void OnBoardByUser();
  void OffBoardByUser();
  bool Lose();
  void RespawnOnRoadAndContinue();
  engine::Task<void> RespawnShowAd();
  void LoadNextLevelOnWin();
  void CollideWithWin(engine::SceneObject* other);
  bool CollideWithBarrier();
  void CollideWithEnemy(engine::SceneObject* enemy);
  void EarlyTriggerWithEnemy(engine::SceneObject* enemy);

  // ---- lobby menus
  void OpenInventory();
  void CloseInventory();
  void OpenShopUi();
  void CloseShopUi();
  void OpenSelectHero();
  void CloseSelectHero();
  void SelectHeroLeft();
  void SelectHeroRight();

  // What the level has paid since it was loaded (the win panel shows its gold).
  // Gold paid to the purse for an enemy struck in play, added to the run's tally as it is.
  // Returns the amount added.
  int AddEnemyLootToTally(int goldPaid);
  const KoLevelRewards& LevelRewards() const { return _levelRewards; }
  // Why the last run was lost (read by the lose panel).
  KoLoseCause LastLoseCause() const { return _loseCause; }

  // An advertisement this controller asked for (the continue's or the next level's) has not
  // answered yet. While it waits, a second press of either button sends no second request, and
  // the buttons say that it waits.
  bool WaitingForAd() const { return _waitingForAd; }

  // The spawned hero, or null.
  KoPlayerController* InGamePlayerController() const;
  bool InGamePlayerControllerSpawned() const { return _inGamePlayerControllerSpawned; }

  // Lobby hero-selection mode: true steps through every hero, false through owned ones only.
  bool _allHeroesLobbyShown = true;

  static constexpr const char* kColor = "#cccc00";
  static constexpr const char* kSystem = "KoGameController:";
  static constexpr const char* kErrorColor = "#ff9999";
  static constexpr const char* kErrorSystem = "KoGameController Error:";

 protected:
  void OnCreate() override;   // does not call the base: the instance is found by search
  void OnStart() override;    // start-up, a task
  void OnDestroy() override;  // sets _destroyed, then the base
  // The application paused (focus lost, minimised, an advertisement): a run being played goes to
  // the pause panel, so coming back does not resume it by itself.
  void OnApplicationPause(bool paused) override;

 private:
  void Exit(GameControllerState state);
  void Enter(GameControllerState state);

  engine::Task<void> StartUp();
  engine::Task<void> LobbyLoadingEntry();
  engine::Task<void> LobbyReady(engine::Scene lobby);
  engine::Task<void> LevelLoaded(engine::Scene level);
  engine::Task<void> SpawnPlayer();
  engine::Task<void> RespawnEntry();
  engine::Task<void> WaitStartingEntry();
  engine::Task<void> LoseEntry();
  engine::Task<void> WinStartingEntry();
  static engine::Task<void> CloseLoseUiLater();
  static engine::Task<void> CloseWinUiLater();

  // On a win: the run's stars, kept for the level when they beat its best.
  void RecordStars();

  // Part of the lobby browsing: one step left (-1) or right (+1).
  void StepHero(int direction);

  static void Log(const std::string& message);
  static void SetTimeScale(float scale);

  GameControllerState _currentState = GameControllerState::None;
  bool _destroyed = false;
  engine::Ref<KoPlayerController> _inGamePlayerController;
  bool _inGamePlayerControllerSpawned = false;
  KoLevelRewards _levelRewards;
  // Set when a level is (re)loaded: the next entry into play starts a fresh tally. Pauses, hints
  // and continues keep it, so the win panel shows everything the level paid.
  bool _levelRewardsFresh = true;
  bool _waitingForAd = false;
  float _playStartedAt = 0.f;  // game time when play last began, for the run's time
  KoLoseCause _loseCause = KoLoseCause::Barrier;
};
