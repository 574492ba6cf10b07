// The game controller's flow through the real scenes, headless: states, waits, continues, the
// respawn, the win and the level catalogue around it.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/analytics/vexa_analytics.h"
#include "core/scenes/vexa_scene_manager.h"
#include "engine/save/save_store.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/flow/ko_stat_timer.h"
#include "game/gameplay/ko_player_controller.h"
#include "game/gameplay/ko_player_move.h"
#include "game/gameplay/ko_start_level_spawn_point.h"
#include "tests/game/economy/balance_folder.h"
#include "tests/game/flow/game_flow_fixture.h"

namespace {

using testing_support::GameFlowFixture;
using State = GameControllerState;

class GameFlow : public GameFlowFixture {};

// The lobby panel is closed by hand first, so entry work that ran again would show by bringing the
// play button back.
TEST_F(GameFlow, WritingTheCurrentStateAgainRunsNeitherExitNorEntryWork) {
  StartToLobby();
  KO::Scripts::Ui::KoUi::Instance()->CloseLobbyUi();
  Controller()->SetCurrentState(State::Lobby);
  harness->RunFrames(2);
  EXPECT_FALSE(Active("LobbyPlayButton")) << "the lobby's entry work ran again";
  EXPECT_TRUE(engine::Scenes::GetByName("Lobby").IsValid()) << "the lobby's exit work unloaded it";
  EXPECT_THROW(Controller()->SetCurrentState(static_cast<State>(15)), std::out_of_range);
}

TEST_F(GameFlow, PauseFreezesTimeAndTheCountdownAndResumeGoesOnWhereItStopped) {
  StartToLobby();
  PlayFromLobby();
  harness->RunSeconds(1.0);
  Press("LevelPauseButton");
  EXPECT_EQ(Current(), State::PlayLevelPause);
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  // Read after the pause began, so the later comparisons can ask for exact equality: not one step
  // may be taken off.
  const float left = KOTimer::Instance()->timer;
  harness->RunSeconds(0.2);
  EXPECT_TRUE(Active("PauseResumeButton")) << "the pause panel fades in while the time scale is 0";
  harness->RunSeconds(2.0);
  EXPECT_EQ(KOTimer::Instance()->timer, left) << "the countdown stands still while paused";
  Press("PauseResumeButton");  // the 3-2-1 over the frozen run, then the run
  ASSERT_TRUE(RunUntilState(State::PlayLevel));
  EXPECT_EQ(KOTimer::Instance()->timer, left) << "the countdown stands still during the 3-2-1";
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  harness->RunSeconds(1.0);
  // One second of play takes one second off; the tolerance covers a couple of fixed steps of 0.02.
  EXPECT_NEAR(KOTimer::Instance()->timer, left - 1.f, 0.05f);
}

TEST_F(GameFlow, TheLevelsGoldTallySurvivesPausesAndStartsAfreshWhenTheLevelLoads) {
  StartToLobby();
  PlayFromLobby();
  EXPECT_EQ(Controller()->AddEnemyLootToTally(5), 5) << "the gold paid to the purse";
  Press("LevelPauseButton");
  Press("PauseResumeButton");
  // Resuming enters PlayLevel again, just as the start tap does, so entering that state must not
  // be what clears the tally.
  ASSERT_TRUE(RunUntilState(State::PlayLevel));
  EXPECT_EQ(Controller()->LevelRewards().Gold, 5) << "the win panel shows all the level paid";
  Controller()->Restart();
  ASSERT_TRUE(RunUntilState(State::PlayLevelWaitUserStart));
  ASSERT_TRUE(harness->RunUntil([] { return Active("StartTapArea"); }, 600));
  Press("StartTapArea");
  ASSERT_TRUE(RunUntilState(State::PlayLevel));
  EXPECT_EQ(Controller()->LevelRewards().Gold, 0);
}

TEST_F(GameFlow, TheCountdownLosesInTheFixedStepWhereItFirstReachesZero) {
  StartToLobby();
  PlayFromLobby();
  KOTimer::Instance()->timer = 0.03f;  // 0.01 after one step, below zero after the second
  ASSERT_TRUE(harness->RunUntil([] { return Current() != State::PlayLevel; }, 10));
  EXPECT_EQ(Current(), State::PlayLevelLose);
  // Steps of 0.02 take 0.03 to 0.01 and then to -0.01. One step more would leave -0.03, well
  // outside the tolerance.
  EXPECT_NEAR(KOTimer::Instance()->timer, -0.01f, 1e-4f) << "it stopped in the step that crossed zero";
}

TEST_F(GameFlow, TheLosePanelOpensTwoSecondsAfterTheLossAndTheWinPanelAfterOnePointEight) {
  StartToLobby();
  PlayFromLobby();
  ASSERT_TRUE(Controller()->Lose());
  EXPECT_FALSE(Controller()->Lose()) << "only from play";
  // 1.9 s and then 0.2 s more put the two looks at 1.9 and 2.1, on either side of the two seconds.
  harness->RunSeconds(1.9);
  EXPECT_FALSE(Active("LoseAdContinueButton"));
  EXPECT_TRUE(Active("TopGoldText")) << "until then only the top bar shows";
  harness->RunSeconds(0.2);
  EXPECT_TRUE(Active("LoseAdContinueButton"));

  // The fixture's instant advertisements answer this press at once, so the same run goes on to
  // test the win.
  Press("LoseAdContinueButton");
  ASSERT_TRUE(RunUntilState(State::PlayLevelWaitUserStartAfterRespawn));
  ASSERT_TRUE(harness->RunUntil([] { return Active("StartTapArea"); }, 600));
  Press("StartTapArea");
  ASSERT_TRUE(RunUntilState(State::PlayLevel));
  Controller()->CollideWithWin(nullptr);
  EXPECT_EQ(Current(), State::PlayLevelWinStarting);
  // The looks fall at 1.75 and 1.85 s, on either side of 1.8. The panel's button is given a
  // further 0.2 s after the state changes.
  harness->RunSeconds(1.75);
  EXPECT_EQ(Current(), State::PlayLevelWinStarting);
  EXPECT_FALSE(Active("WinNextButton"));
  harness->RunSeconds(0.1);
  EXPECT_EQ(Current(), State::PlayLevelWin);
  harness->RunSeconds(0.2);
  EXPECT_TRUE(Active("WinNextButton"));
}

// With no advertisement ready, the advertisement continue and Next each send one request: a
// second press while it waits sends none, the button says that it waits, and the one answer
// (not shown, once the waits run out) decides: no continue; Next pays its bonus once and goes on.
TEST_F(GameFlow, WithNoAdvertisementReadyOnePressMakesOneRequestAndTheButtonSaysItWaits) {
  // Replaces the instant mode chosen in SetUp; TearDown sets the normal mode again, so later tests
  // are not affected.
  engine::DesktopAdNetwork::SetRunMode(engine::AdMode::Never);
  StartToLobby();
  PlayFromLobby();
  auto label = [](const char* button) {
    return engine::FindObjectByName(button)->GetComponentInChildren<engine::Text>(true)->text;
  };
  auto interactable = [](const char* button) {
    return engine::FindObjectByName(button)->GetComponent<engine::Button>()->interactable;
  };

  ASSERT_TRUE(Controller()->Lose());
  ASSERT_TRUE(harness->RunUntil([] { return Active("LoseAdContinueButton"); }, 300));
  Press("LoseAdContinueButton");
  harness->RunFrame();
  EXPECT_TRUE(Controller()->WaitingForAd());
  EXPECT_EQ(label("LoseAdContinueButton"), "Loading advertisement…");
  EXPECT_FALSE(interactable("LoseAdContinueButton"));
  harness->RunSeconds(3.0);
  Press("LoseAdContinueButton");  // a script's click, past the button's own guard
  harness->RunFrame();
  EXPECT_TRUE(Controller()->WaitingForAd()) << "the first request still waits";
  EXPECT_EQ(label("LoseAdContinueButton"), "Loading advertisement…");
  // The wait is bounded by a frame count, so a request that never got its answer fails here
  // instead of hanging the test.
  ASSERT_TRUE(harness->RunUntil([] { return !Controller()->WaitingForAd(); }, 20 * 60));
  harness->RunFrame();
  EXPECT_EQ(Current(), State::PlayLevelLose) << "not shown: no continue";
  EXPECT_EQ(label("LoseAdContinueButton"), "Watch an ad");
  EXPECT_TRUE(interactable("LoseAdContinueButton"));

  Controller()->Restart();
  ASSERT_TRUE(harness->RunUntil(
      [] { return Current() == State::PlayLevelWaitUserStart && Active("StartTapArea"); }, 600));
  Press("StartTapArea");
  ASSERT_TRUE(RunUntilState(State::PlayLevel));
  Controller()->CollideWithWin(nullptr);
  ASSERT_TRUE(harness->RunUntil([] { return Active("WinNextButton"); }, 300));
  // Read before the first press, so the difference taken later is the bonus alone, whatever the
  // purse held.
  const int gems = Inventory()->PlayerGems.Value();
  Press("WinNextButton");
  harness->RunFrame();
  EXPECT_EQ(label("WinNextButton"), "Loading advertisement…");
  EXPECT_FALSE(interactable("WinNextButton"));
  Press("WinNextButton");
  harness->RunFrame();
  EXPECT_EQ(Inventory()->PlayerGems.Value(), gems) << "no answer yet, so no bonus yet";
  EXPECT_EQ(Current(), State::PlayLevelWin);
  ASSERT_TRUE(RunUntilState(State::UnLoadingLevel, 10 * 60));
  // The bonus varies from 3 to 7, so the range is checked first and the exact amount is kept for
  // the comparison below.
  const int bonus = Inventory()->PlayerGems.Value() - gems;
  EXPECT_GE(bonus, 3);
  EXPECT_LE(bonus, 7);
  // Time enough for a second answer to show itself: had the second press sent its own request, the
  // purse could grow again here.
  harness->RunSeconds(5.0);
  EXPECT_EQ(Inventory()->PlayerGems.Value() - gems, bonus) << "one answer, one bonus";
  EXPECT_FALSE(Controller()->WaitingForAd());
}

TEST_F(GameFlow, AWinAndALossInTheSameFrameLeaveOnlyOnce) {
  StartToLobby();
  PlayFromLobby();
  // No frame runs between the two calls. The win changes the state at once, and Lose, which works
  // only from play, then returns false.
  Controller()->CollideWithWin(nullptr);
  EXPECT_FALSE(Controller()->Lose()) << "the win came first";
  EXPECT_EQ(Current(), State::PlayLevelWinStarting);
}

TEST_F(GameFlow, ALossBeforeAWinInTheSameFrameWins) {
  StartToLobby();
  PlayFromLobby();
  EXPECT_TRUE(Controller()->Lose());
  // The collision reports no result, so only the state can show that it was ignored after the
  // loss.
  Controller()->CollideWithWin(nullptr);
  EXPECT_EQ(Current(), State::PlayLevelLose);
}

// One purse and what a continue should make of it. With 10 gems at the shipped price of 3 the
// continue goes through and leaves 7; with 4 gems at a price of 5 it is refused and the 4 stay.
struct GemsCase {
  int gems;
  bool continues;
  int gemsAfter;
  int price = 0;  // the balance file's continue price; 0: the shipped file's (3)
};

class ContinueByGems : public GameFlowFixture, public testing::WithParamInterface<GemsCase> {};

TEST_P(ContinueByGems, TakesItsPriceOnlyWhenThePlayerHasIt) {
  StartToLobby();
  Inventory()->PlayerGems.Set(GetParam().gems);
  PlayFromLobby();
  ASSERT_TRUE(Controller()->Lose());
  // Past the two seconds after which the lose panel opens, so the continue is asked for when a
  // player could ask for it.
  harness->RunSeconds(2.2);
  if (GetParam().price != 0) {
    nlohmann::json balance = testing_support::ShippedBalanceJson();
    balance["continueGems"] = GetParam().price;
    // The folder lives only until the end of this block, so the continue has to be asked for
    // inside it to meet the changed price.
    testing_support::BalanceFolder folder("continue", balance);
    Controller()->RespawnOnRoadAndContinue();
  } else {
    Controller()->RespawnOnRoadAndContinue();
  }
  EXPECT_EQ(Inventory()->PlayerGems.Value(), GetParam().gemsAfter);
  // The default of -1 tells an entry that was never written from a purse that was rightly stored
  // as 0.
  EXPECT_EQ(engine::SaveStore::Current().GetInt("PlayerGems", -1), GetParam().gemsAfter);
  EXPECT_EQ(Current(),
            GetParam().continues ? State::PlayLevelWaitUserStartAfterRespawn : State::PlayLevelLose);
}

// Purses equal to the price, 3 at 3 and 5 at 5, must be enough, and one gem less, 2 at 3 and 4 at
// 5, must not. The cases at 5 also show that the price is taken from the balance file.
INSTANTIATE_TEST_SUITE_P(Gems, ContinueByGems,
                         testing::Values(GemsCase{3, true, 0}, GemsCase{2, false, 2}, GemsCase{10, true, 7},
                                         GemsCase{5, true, 0, 5}, GemsCase{4, false, 4, 5}));

TEST_F(GameFlow, ARespawnedHeroStandsWhereTheRunEndedNotAtTheSpawnPoint) {
  StartToLobby();
  // Exactly the shipped price of one continue.
  Inventory()->PlayerGems.Set(3);
  PlayFromLobby();
  harness->RunSeconds(1.0);
  KoPlayerController* first = Controller()->InGamePlayerController();
  ASSERT_NE(first, nullptr);
  // Copied as a value, because the hero it is read from is replaced by the continue.
  const glm::vec3 endedAt = first->playerMove->GetTransform().Position();
  const glm::vec3 spawn = engine::FindFirstObjectOfType<KoStartLevelSpawnPoint>()->GetTransform().Position();
  // Without this distance the check below could pass for a hero put back at the spawn point, since
  // that too might lie within 0.5 of where the run ended.
  ASSERT_GT(glm::length(endedAt - spawn), 10.f) << "the hero ran";
  ASSERT_TRUE(Controller()->Lose());
  harness->RunSeconds(2.2);
  Controller()->RespawnOnRoadAndContinue();
  ASSERT_TRUE(harness->RunUntil([] { return Controller()->InGamePlayerControllerSpawned(); }, 60));
  KoPlayerController* second = Controller()->InGamePlayerController();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_LT(glm::length(second->playerMove->GetTransform().Position() - endedAt), 0.5f);
  EXPECT_FLOAT_EQ(KOTimer::Instance()->timer, KOTimer::Instance()->maxTime) << "the countdown was refilled";
}

// A continue after a corner must run on along the track, not off it with the spawn point's
// heading. On every shipped level with corners the hero dies just after each corner (and, at
// every other corner, in the middle of its turn), continues for gems, and still reaches the
// finish. The barriers are taken away so that running straight ahead is all the hero does.
TEST_F(GameFlow, AContinueAfterEachCornerRunsOnToTheFinish) {
  StartToLobby();
  const int levelCount = static_cast<int>(Controller()->Levels.levels.size());
  int levelsWithCorners = 0;
  for (int level = 0; level < levelCount; ++level) {
    SCOPED_TRACE("level index " + std::to_string(level));
    // Written straight to the store, so each level is reached without depending on which one the
    // previous win made current.
    engine::SaveStore::Current().SetInt("CurrentLevel", level);
    // The first round starts from the lobby with no level open. In later rounds the previous level
    // is still loaded, so the flow has to go through unloading it.
    Controller()->SetCurrentState(level == 0 ? State::LoadingLevel
                                             : State::UnLoadingLevel);  // as after a win
    ASSERT_TRUE(RunUntilState(State::PlayLevelWaitUserStart));
    ASSERT_EQ(Controller()->Levels.CurrentLevel(), level);
    const auto corners = engine::FindObjectsWithTag("Road_Rotator");
    // A level without corners is left waiting for its tap; the next round unloads it from there.
    if (corners.empty()) continue;
    ++levelsWithCorners;
    for (engine::SceneObject* barrier : engine::FindObjectsWithTag("Barriere")) engine::Destroy(barrier);
    // The onboarding markers go too, so that none of them can interrupt the run.
    for (engine::SceneObject* marker : engine::FindObjectsWithTag("onboarding")) engine::Destroy(marker);
    // Filled again for each level: 100 gems pay for 33 continues at the shipped price of 3, one
    // for each corner.
    Inventory()->PlayerGems.Set(100);
    ASSERT_TRUE(harness->RunUntil([] { return Active("StartTapArea"); }, 600));
    Press("StartTapArea");
    ASSERT_TRUE(RunUntilState(State::PlayLevel));
    for (std::size_t corner = 0; corner < corners.size(); ++corner) {
      SCOPED_TRACE("corner " + std::to_string(corner));
      // Read again for each corner, since every continue puts a new hero in place. It is used only
      // to notice that the hero has taken up another corner.
      const engine::Transform* previous =
          Controller()->InGamePlayerController()->playerMove->rotateAround.Get();
      // Corners 0, 2, 4 are tested after the turn and corners 1, 3, 5 in the middle of it.
      const bool midTurn = corner % 2 == 1;
      // Into the next corner's turn; then to its middle, or on for a few units past its end.
      ASSERT_TRUE(harness->RunUntil(
          [previous, midTurn] {
            KoPlayerMove* move = Controller()->InGamePlayerController()->playerMove.Get();
            // As long as the pivot is the old one, the next corner has not been reached. This must
            // be asked first, or a hero still running straight would count as one that had
            // finished its turn.
            if (move->rotateAround.Get() == previous) return false;
            return midTurn ? move->TurnedDegrees() > 30.f : move->state == KoPlayerMove::State::Formward;
          },
          1800));
      if (!midTurn) harness->RunSeconds(0.2);
      ASSERT_EQ(Current(), State::PlayLevel);
      // The angle at which the turn ends, not the one the hero has now, so a hero lost in mid-turn
      // is expected to come back already facing along the next stretch. The remainder brings an
      // angle such as 450 down to 90, to be compared with the transform's.
      const float heading =
          std::fmod(Controller()->InGamePlayerController()->playerMove->endRotateAngle, 360.f);
      ASSERT_TRUE(Controller()->Lose());
      harness->RunSeconds(2.2);
      Controller()->RespawnOnRoadAndContinue();
      ASSERT_TRUE(RunUntilState(State::PlayLevelWaitUserStartAfterRespawn));
      ASSERT_TRUE(harness->RunUntil(
          [] { return Controller()->InGamePlayerControllerSpawned() && Active("StartTapArea"); }, 600));
      EXPECT_NEAR(Controller()->InGamePlayerController()->playerMove->GetTransform().EulerAngles().y, heading,
                  0.01f);
      Press("StartTapArea");
      ASSERT_TRUE(RunUntilState(State::PlayLevel));
    }
    // After the last continue there is only the run to the finish. Leaving play in any other way,
    // such as the countdown running out, fails the next check.
    EXPECT_TRUE(harness->RunUntil([] { return Current() != State::PlayLevel; }, 3000));
    EXPECT_EQ(Current(), State::PlayLevelWinStarting) << "the hero never reached the finish";
    // Waits for the win to be complete, so the next round begins as after a real win.
    ASSERT_TRUE(RunUntilState(State::PlayLevelWin));
  }
  // Guards against an empty pass: if no object carried the corner tag, every level would be
  // skipped and nothing tested.
  EXPECT_GT(levelsWithCorners, 0);
}

// An absent title gives an empty text, so a comparison fails with a readable message instead of a
// null access.
std::string WinTitle() {
  engine::SceneObject* title = engine::FindObjectByName("WinTitle");
  return title ? title->GetComponent<engine::Text>()->text : "";
}

TEST_F(GameFlow, WinningTheLastLevelMakesTheSecondCurrentAndNamesItInTheLog) {
  StartToLobby(0);
  const int count = static_cast<int>(Controller()->Levels.levels.size());
  const std::string last = Controller()->Levels.levels.back().sceneName;
  ASSERT_GE(count, 16);
  // An ordinary win first: the panel's title is the usual one.
  PlayFromLobby();
  Controller()->CollideWithWin(nullptr);
  ASSERT_TRUE(RunUntilState(State::PlayLevelWin));
  harness->RunSeconds(0.3);
  EXPECT_EQ(WinTitle(), "Level complete!");
  // The ordinary win has already advanced the level, so the last one is chosen by hand. Going
  // through the lobby then loads it as a player would.
  Controller()->Levels.SetCurrentLevel(count - 1);
  Controller()->OpenLobby();
  ASSERT_TRUE(harness->RunUntil([] { return Current() == State::Lobby && Active("LobbyPlayButton"); }, 3000));

  PlayFromLobby();
  EXPECT_TRUE(engine::Scenes::GetByName(last).IsValid());
  Controller()->CollideWithWin(nullptr);
  ASSERT_TRUE(RunUntilState(State::PlayLevelWin));
  // The indices start at 0, so 1 is the second level, whose scene is Level02. The win itself moves
  // the level on, before Next is pressed.
  EXPECT_EQ(Controller()->Levels.CurrentLevel(), 1);
  harness->RunSeconds(0.3);
  EXPECT_EQ(WinTitle(), "Every chapter complete!") << "the last level ends the last chapter";
  Press("WinNextButton");
  EXPECT_TRUE(harness->Log().Contains("Current Level has finishedLevel02"));
  ASSERT_TRUE(RunUntilState(State::PlayLevelWaitUserStart));
  EXPECT_TRUE(engine::Scenes::GetByName("Level02").IsValid());
  EXPECT_FALSE(engine::Scenes::GetByName(last).IsValid());
  // The whole purse is compared, not a difference. That works because the first win was left
  // through the lobby, without Next and its bonus, so only one bonus has been paid.
  const int gems = Inventory()->PlayerGems.Value();
  EXPECT_GE(gems, 3) << "the bonus after a win is 3 to 7 gems";
  EXPECT_LE(gems, 7);
}

// A stored level past the catalogue (an update removed levels, a damaged value) plays the last
// level instead of leaving the player behind the loading cover, says so once and mends the store.
TEST_F(GameFlow, AStoredLevelPastTheCatalogueLoadsTheLastLevelAndMendsTheStore) {
  StartToLobby(40);
  const int count = static_cast<int>(Controller()->Levels.levels.size());
  Press("LobbyPlayButton");
  ASSERT_TRUE(RunUntilState(State::PlayLevelWaitUserStart)) << "stuck in " << static_cast<int>(Current());
  EXPECT_TRUE(engine::Scenes::GetByName(Controller()->Levels.levels.back().sceneName).IsValid());
  EXPECT_EQ(engine::SaveStore::Current().GetInt("CurrentLevel", -1), count - 1);
  const auto errors = harness->Log().Texts(engine::LogChannel::Error);
  // Counts the lines that name the stored value: mending the store must keep the error from being
  // repeated at later reads.
  ASSERT_EQ(std::count_if(errors.begin(), errors.end(),
                          [](const std::string& line) {
                            return line.find("stored current level 40") != std::string::npos;
                          }),
            1);
}

TEST_F(GameFlow, TheWinRecordsCarryTheTimeTheDeathsAndTheShareOfEnemiesMissed) {
  std::vector<VexaAnalytics::ProgressEvent> records;
  StartToLobby();
  // The handler writes to a local list, so it has to be unsubscribed before this function returns;
  // the event itself is static and stays.
  auto id = VexaAnalytics::OnTrackProgressEvent.Subscribe(
      [&records](VexaAnalytics::ProgressEvent record) { records.push_back(record); });
  PlayFromLobby();
  auto* stats = engine::FindFirstObjectOfType<VX::KoStatTimer>();
  ASSERT_NE(stats, nullptr);
  harness->RunFrames(2);
  // Set by hand just before the win, for known figures: 37.8 must be recorded as 37, cut off and
  // not rounded. The 1.8 s before the win panel must not be added either, or the record would say
  // 39.
  stats->onTheLevelTimer = 37.8f;
  stats->numberOfSkeletonsOnLevel = 8;
  Inventory()->numberOfSkeletonsMissed = 2;
  Controller()->CollideWithWin(nullptr);
  ASSERT_TRUE(RunUntilState(State::PlayLevelWin));
  harness->RunFrames(2);
  VexaAnalytics::OnTrackProgressEvent.Unsubscribe(id);
  ASSERT_EQ(records.size(), 3u);
  for (const auto& r : records) {
    EXPECT_EQ(r.status, VexaAnalytics::ProgressEvent::Status::Complete);
    EXPECT_EQ(r.progress01, "Level  2") << "the level has already been advanced by the win";
  }
  EXPECT_EQ(records[0].progress02, "Time took to complete");
  EXPECT_EQ(records[0].score, 37);
  EXPECT_EQ(records[1].progress02, "Number of times character died");
  EXPECT_EQ(records[1].score, 0);
  EXPECT_EQ(records[2].progress02, "Number of skeletons total 8 Number of skeletons Missed2");
  EXPECT_EQ(records[2].progress03, "Skeletons Missed Percent");
  // 2 missed of 8 is 2 * 100 / 8 = 25 percent.
  EXPECT_EQ(records[2].score, 25);
  // The timer is cleared once the records are out, so the next level does not start with this
  // one's time.
  EXPECT_EQ(stats->onTheLevelTimer, 0.f);
}

TEST_F(GameFlow, TwoLossesInALevelCountTwiceAndALoadedLevelCountsAfresh) {
  StartToLobby();
  // Enough for three continues at 3 gems; the two in the loop use 6 of them.
  Inventory()->PlayerGems.Set(9);
  PlayFromLobby();
  // Looked up once and still read after the level has been loaded again, so the test relies on
  // this component outliving the level's scene.
  auto* stats = engine::FindFirstObjectOfType<VX::KoStatTimer>();
  for (int loss = 1; loss <= 2; ++loss) {
    ASSERT_TRUE(Controller()->Lose());
    harness->RunSeconds(2.2);
    EXPECT_EQ(stats->timesDied, loss);
    Controller()->RespawnOnRoadAndContinue();
    ASSERT_TRUE(harness->RunUntil([] { return Active("StartTapArea"); }, 600));
    Press("StartTapArea");
    ASSERT_TRUE(RunUntilState(State::PlayLevel));
    harness->RunFrames(2);
  }
  // A third loss, this time followed by a restart instead of a continue: a continue keeps the
  // count, loading the level sets it back to 0.
  ASSERT_TRUE(Controller()->Lose());
  harness->RunSeconds(7.2);  // the panel opens 2 s after the loss, its restart menu 5 s later
  Press("LoseRestartButton");
  ASSERT_TRUE(RunUntilState(State::PlayLevelWaitUserStart));
  EXPECT_EQ(stats->timesDied, 0);
}

// Two continues by advertisement in one level, then the controller goes with its scene: every
// callback it handed out is let go or finds it gone, and nothing calls into it afterwards.
TEST_F(GameFlow, TwoAdvertisementContinuesThenTheControllerGoesWithoutACallBack) {
  StartToLobby();
  PlayFromLobby();
  for (int loss = 1; loss <= 2; ++loss) {
    ASSERT_TRUE(Controller()->Lose());
    harness->RunSeconds(2.2);
    Press("LoseAdContinueButton");
    ASSERT_TRUE(RunUntilState(State::PlayLevelWaitUserStartAfterRespawn)) << "continue " << loss;
    ASSERT_TRUE(harness->RunUntil([] { return Active("StartTapArea"); }, 600));
    Press("StartTapArea");
    ASSERT_TRUE(RunUntilState(State::PlayLevel));
  }
  // The controller goes (its memory held, as a late caller would find it) and is then asked to
  // reload the level: the loading cover's callback must find it gone and do nothing.
  const int level = engine::Scenes::GetByName("Level02").Handle();
  engine::Ref<KoGameController> controller = Controller();
  // Taken before the destruction. The shared pointer keeps the memory valid for the call to
  // Restart below, while the Ref turns empty as soon as the component is destroyed.
  std::shared_ptr<KoGameController> memory = controller.Lock();
  engine::Destroy(Controller());
  // Destruction takes effect at the end of the frame, so the Ref is still set until one has run.
  harness->RunFrame();
  ASSERT_FALSE(controller);
  memory->Restart();
  // Leaves the loading cover time to close and make its callback; checking at once would prove
  // nothing.
  harness->RunSeconds(3);
  EXPECT_EQ(engine::Scenes::GetByName("Level02").Handle(), level)
      << "the level was reloaded for a gone controller";
  EXPECT_EQ(harness->Log().Count(engine::LogChannel::Error), 0);
}

// A catalogue that goes while the level it found open is being unloaded loads nothing afterwards.
TEST_F(GameFlow, ACatalogueDestroyedWhileItUnloadsAnOpenLevelLoadsNothing) {
  StartToLobby();
  VexaSceneManager::LoadAdditively("Level03", nullptr, false);
  ASSERT_TRUE(harness->RunUntil([] { return VexaSceneManager::GetSceneIfOpen("Level03").has_value(); }, 300));
  // A copy, so that it can be destroyed while the controller keeps its own catalogue.
  auto levels = std::make_unique<KoGameLevels>(Controller()->Levels);
  int loaded = 0;
  levels->LoadCurrentLevel([&loaded](engine::Scene) { ++loaded; });
  // Destroyed before any frame runs, so the unloading can finish only after the catalogue has
  // gone. The unloading itself still goes through; only the load that should follow it is dropped.
  levels.reset();
  harness->RunFrames(30);
  EXPECT_EQ(loaded, 0);
  EXPECT_FALSE(engine::Scenes::GetByName("Level03").IsValid()) << "the open level was unloaded";
  EXPECT_EQ(Current(), State::Lobby);
}

}  // namespace
