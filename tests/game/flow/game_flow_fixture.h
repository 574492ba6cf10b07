#pragma once
// The whole game in-process (framework, services, content) on the simulated clock, driven through
// the game controller and the screens' buttons; advertisements answer at once.
#include <string>

#include "core/scenes/vexa_scene_manager.h"
#include "engine/engine.h"
#include "engine/platform/desktop/desktop_ad_network.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "game/economy/ko_inventory_and_stats_manager.h"
#include "game/flow/ko_game_controller.h"
#include "game/flow/ko_timer.h"
#include "game/ui/ko_ui.h"
#include "support/game_fixture.h"

namespace testing_support {

class GameFlowFixture : public GameFixture {
 protected:
  using State = GameControllerState;

  void SetUp() override {
    GameFixture::SetUp();
    engine::DesktopAdNetwork::SetRunMode(engine::AdMode::Instant);
  }
  void TearDown() override {
    GameFixture::TearDown();
    engine::DesktopAdNetwork::SetRunMode(engine::AdMode::Normal);
  }

  static KoGameController* Controller() { return KoGameController::Instance(); }
  static KO::Scripts::KoInventoryAndStatsManager* Inventory() {
    return KO::Scripts::KoInventoryAndStatsManager::Instance();
  }
  static State Current() { return KoGameController::Instance()->CurrentState(); }

  // Boots the game and runs until the lobby shows; `level` is the current level's index (the
  // second level, by default, has no tutorial hints that stop the run).
  void StartToLobby(int level = 1) {
    engine::SaveStore::Current().SetInt("CurrentLevel", level);
    Start();
    ASSERT_TRUE(harness->RunUntil(
        [] {
          return KoGameController::HasInstance() && Current() == State::Lobby && Active("LobbyPlayButton");
        },
        3000))
        << "the lobby never showed";
  }
  // From the lobby into the current level's play state.
  void PlayFromLobby() {
    Press("LobbyPlayButton");
    ASSERT_TRUE(RunUntilState(State::PlayLevelWaitUserStart));
    ASSERT_TRUE(harness->RunUntil([] { return Active("StartTapArea"); }, 600));
    Press("StartTapArea");
    ASSERT_TRUE(RunUntilState(State::PlayLevel));
    harness->RunFrames(2);  // the level's per-frame components see the play state
  }

  bool RunUntilState(State state, int maxFrames = 3000) {
    return harness->RunUntil([state] { return Current() == state; }, maxFrames);
  }

  static bool Active(const std::string& name) {
    engine::SceneObject* object = engine::FindObjectByName(name);
    return object != nullptr && object->ActiveInHierarchy();
  }
  // Clicks the active button of that name, as a finger would.
  static void Press(const std::string& name) {
    engine::SceneObject* object = engine::FindObjectByName(name);
    ASSERT_NE(object, nullptr) << "no active object named " << name;
    auto* button = object->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << name << " is not a button";
    button->Click();
  }
};

}  // namespace testing_support
