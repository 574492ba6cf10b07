// Pausing around a run, in-process: the window losing focus, the 3-2-1 on resuming, and the back
// key (Escape) on each screen.
#include <string>

#include <glm/glm.hpp>

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/platform/application/application.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "game/gameplay/ko_player_controller.h"
#include "game/gameplay/ko_player_move.h"
#include "game/ui/ko_resume_countdown.h"
#include "tests/game/flow/game_flow_fixture.h"

namespace {

using testing_support::GameFlowFixture;
using State = GameControllerState;

// Takes the real game in and out of pauses and compares what the player would see before and
// after. Focus and Escape feed in what the window and keyboard would send, while Hero and Digits
// read the result back. Harness time goes on while game time stands still, so a test can wait
// inside a pause and then check that the clock, the run's timer and the hero's position are
// unchanged. Hero() needs a spawned player, so it is called only once a run has been entered.
class PauseAndBackKey : public GameFlowFixture {
 protected:
  // As the window reports it.
  static void Focus(bool focused) {
    // The two notices carry opposite flags: Focus(false) sends focus false and pause true.
    engine::Application::NotifyFocus(focused);
    engine::Application::NotifyPause(!focused);
  }
  void Escape() {
    // Press and release get a frame each, so every call is one complete keystroke and a second
    // call counts as a new press.
    engine::Input::InjectKey("escape", true);
    harness->RunFrame();
    engine::Input::InjectKey("escape", false);
    harness->RunFrame();
  }
  static glm::vec3 Hero() {
    return Controller()->InGamePlayerController()->playerMove->GetTransform().Position();
  }
  // Empty when the digits object is not found. An object that is found must carry a Text, since
  // that is not checked.
  static std::string Digits() {
    engine::SceneObject* o = engine::FindObjectByName("ResumeCountdownDigits");
    return o != nullptr ? o->GetComponent<engine::Text>()->text : "";
  }
};

TEST_F(PauseAndBackKey, FocusLossPausesARunNothingMovesAndComingBackDoesNotResume) {
  StartToLobby();
  PlayFromLobby();
  harness->RunSeconds(0.5);
  Focus(false);
  harness->RunFrame();
  EXPECT_EQ(Current(), State::PlayLevelPause);
  // Taken after the frame in which the pause took hold, so that frame's own movement does not
  // count as a change.
  const float timer = KOTimer::Instance()->timer, time = engine::Time::time();
  const glm::vec3 at = Hero();
  harness->RunSeconds(3.0);
  EXPECT_TRUE(Active("PauseResumeButton"));
  EXPECT_EQ(KOTimer::Instance()->timer, timer);
  EXPECT_EQ(Hero(), at);
  EXPECT_EQ(engine::Time::time(), time) << "no game time passes while the window is away";
  Focus(true);
  harness->RunSeconds(2.0);
  EXPECT_EQ(Current(), State::PlayLevelPause) << "coming back must not resume by itself";
  EXPECT_EQ(Hero(), at);
}

TEST_F(PauseAndBackKey, ARunThatStartsWhileTheWindowIsAwayStartsPaused) {
  StartToLobby();
  Press("LobbyPlayButton");
  ASSERT_TRUE(harness->RunUntil([] { return Active("StartTapArea"); }, 3000));
  Press("StartTapArea");  // the run begins a frame or two later
  Focus(false);
  // Ten frames give the run time to begin while the window is still away. With the focus back
  // sooner, it could begin in front of the player and the case would be missed.
  harness->RunFrames(10);
  Focus(true);
  harness->RunSeconds(1.0);
  EXPECT_EQ(Current(), State::PlayLevelPause);
  EXPECT_TRUE(Active("PauseResumeButton"));
}

TEST_F(PauseAndBackKey, FocusLossInTheLobbyFreezesItWithoutAPanel) {
  StartToLobby();
  Focus(false);
  const float time = engine::Time::time();
  harness->RunSeconds(1.0);
  // The reading was taken straight after the focus loss with no frame between, so even the first
  // frame after it may not advance the clock.
  EXPECT_EQ(engine::Time::time(), time);
  EXPECT_EQ(Current(), State::Lobby);
  EXPECT_FALSE(Active("PauseResumeButton"));
  Focus(true);
  harness->RunSeconds(0.5);
  EXPECT_GT(engine::Time::time(), time);
}

TEST_F(PauseAndBackKey, ResumeCountsThreeTwoOneOverTheFrozenRunAndFocusLossCancelsIt) {
  StartToLobby();
  PlayFromLobby();
  Press("LevelPauseButton");
  harness->RunSeconds(0.3);
  // Serves twice: the hero must still be exactly here during the count, and must have left once
  // the run goes on.
  const glm::vec3 at = Hero();
  Press("PauseResumeButton");
  harness->RunFrame();
  EXPECT_EQ(Digits(), "3");
  harness->RunSeconds(0.3);
  EXPECT_FALSE(Active("PauseResumeButton")) << "the panel goes; the run shows under the digits";
  harness->RunSeconds(0.4);
  // About 0.7 s after the press the second digit is up. These waits are tied to the length of a
  // step and have to change with it.
  EXPECT_EQ(Digits(), "2");
  EXPECT_EQ(Current(), State::PlayLevelPause);
  EXPECT_EQ(Hero(), at);

  Focus(false);  // the count is cancelled: the pause panel again
  harness->RunFrame();
  Focus(true);
  // Longer than a full count: a step lasts at most about 0.7 s, so three take little more than 2
  // s. A count that had survived the focus loss would have resumed the run by now.
  harness->RunSeconds(3.0);
  EXPECT_EQ(Current(), State::PlayLevelPause);
  EXPECT_TRUE(Active("PauseResumeButton"));
  EXPECT_FALSE(Active("ResumeCountdownText"));

  Press("PauseResumeButton");
  const float steps =
      KO::Scripts::Ui::KoResumeCountdown::kSteps * KO::Scripts::Ui::KoResumeCountdown::kStepSeconds;
  // Checks the end of the count from both sides: still paused 0.1 s before it, and in play within
  // the short limit that follows.
  harness->RunSeconds(steps - 0.1);
  EXPECT_EQ(Current(), State::PlayLevelPause);
  ASSERT_TRUE(RunUntilState(State::PlayLevel, 12));
  EXPECT_FALSE(Active("ResumeCountdownText"));
  harness->RunSeconds(0.2);
  EXPECT_GT(glm::distance(Hero(), at), 1.f) << "the run goes on";
}

TEST_F(PauseAndBackKey, EscapeClosesTheTopmostPanelPausesARunAndDoesNothingInTheLobby) {
  StartToLobby();
  Escape();
  EXPECT_EQ(Current(), State::Lobby);
  EXPECT_TRUE(Active("LobbyPlayButton")) << "in the lobby the key does nothing";

  // Each lobby panel, opened by its button and closed by the key.
  struct Panel {
    const char* open;
    // Doubles as the sign that the panel is open: active after the opening press, inactive after
    // the key.
    const char* close;
  };
  for (Panel panel :
       {Panel{"LobbyShopButton", "ShopCloseButton"}, Panel{"LobbyHeroesButton", "HeroSelectCloseButton"},
        Panel{"LobbyInventoryButton", "InventoryCloseButton"},
        Panel{"LobbySettingsButton", "SettingsCloseButton"}}) {
    SCOPED_TRACE(panel.open);
    Press(panel.open);
    harness->RunFrames(2);
    ASSERT_TRUE(Active(panel.close));
    Escape();
    EXPECT_FALSE(Active(panel.close));
    // Each turn has to leave the bare lobby behind, because the next one presses another of its
    // buttons.
    EXPECT_TRUE(Active("LobbyPlayButton"));
    EXPECT_EQ(Current(), State::Lobby);
  }

  // Settings over the pause panel: the settings go first, then the key resumes through the 3-2-1,
  // and pressed again during the count, stays paused.
  PlayFromLobby();
  Escape();
  EXPECT_EQ(Current(), State::PlayLevelPause);
  harness->RunSeconds(0.3);
  Press("PauseSettingsButton");
  harness->RunFrames(2);
  Escape();
  EXPECT_FALSE(Active("SettingsCloseButton"));
  EXPECT_TRUE(Active("PauseResumeButton"));
  Escape();
  EXPECT_EQ(Digits(), "3");
  // This press lands during the count started by the one before, so it cancels the count instead
  // of closing a panel.
  Escape();
  harness->RunSeconds(0.3);
  EXPECT_TRUE(Active("PauseResumeButton"));
  EXPECT_FALSE(Active("ResumeCountdownText"));
  Escape();
  ASSERT_TRUE(RunUntilState(State::PlayLevel, 200));

  // On the lose panel the key does nothing: the player chooses there.
  ASSERT_TRUE(Controller()->Lose());
  harness->RunSeconds(2.5);
  ASSERT_TRUE(Active("LoseAdContinueButton"));
  Escape();
  EXPECT_EQ(Current(), State::PlayLevelLose);
  EXPECT_TRUE(Active("LoseAdContinueButton"));
}

}  // namespace
