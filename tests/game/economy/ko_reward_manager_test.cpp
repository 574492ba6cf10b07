// The gold chest's reward show in the whole game: it belongs to the lobby, and its cameras let go
// when the lobby is left, so the level is seen through the hero's cameras.
#include <gtest/gtest.h>

#include "engine/camera/virtual_camera.h"
#include "game/economy/ko_reward_manager.h"
#include "game/gameplay/ko_player_controller.h"
#include "tests/game/flow/game_flow_fixture.h"

namespace {

using KO::Scripts::Shop::KoRewardManager;
using State = GameControllerState;

class RewardShow : public testing_support::GameFlowFixture {
 protected:
  static bool RewardCameraLive() {
    KoRewardManager* stage = KoRewardManager::Existing();
    engine::VirtualCamera* live = engine::VirtualCamera::Live();
    return live != nullptr &&
           (live == stage->rewardCameraStep1.Get() || live == stage->rewardCameraStep2.Get());
  }
};

TEST_F(RewardShow, PlayingSoonAfterAGoldChestShowsTheLevelThroughTheHerosCameras) {
  for (double openFor : {0.2, 1.0}) {  // left in the first shot and in the second
    SCOPED_TRACE(openFor);
    StartToLobby();
    Inventory()->ChestGold.Set(1);
    Inventory()->OpenChestGold();
    harness->RunSeconds(openFor);
    ASSERT_TRUE(RewardCameraLive()) << "the show runs in the lobby";
    // The lobby's buttons are hidden under the reward card; a script can still ask for the level.
    Controller()->LoadCurrentLevel();
    ASSERT_TRUE(RunUntilState(State::PlayLevelWaitUserStart));
    EXPECT_FALSE(KoRewardManager::Existing()->ShowRunning());
    KoPlayerController* hero = Controller()->InGamePlayerController();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(engine::VirtualCamera::Live(), hero->vmPlayerIdleCamera.Get());
    ASSERT_TRUE(harness->RunUntil([] { return Active("StartTapArea"); }, 600));
    Press("StartTapArea");
    ASSERT_TRUE(RunUntilState(State::PlayLevel));
    // Past the moment the show would have ended: nothing of it comes back.
    for (int i = 0; i < 6 * 60; ++i) {
      harness->RunFrame();
      ASSERT_FALSE(RewardCameraLive()) << "frame " << i;
      if (Current() != State::PlayLevel) break;
    }
  }
}

}  // namespace
