// What the screens tell a player around a run, through the real game headless: a strike's gold,
// why a run was lost, the gems continue without the gems, the win panel's account and stars, and
// what a chest gave.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/settings/vexa_strings.h"
#include "engine/engine.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/flow/ko_level_stars.h"
#include "game/gameplay/qo_explosive_item.h"
#include "game/ui/ko_strike_feedback.h"
#include "tests/game/flow/game_flow_fixture.h"

namespace {

using testing_support::GameFlowFixture;
using State = GameControllerState;
using KO::Scripts::Ui::KoUi;

// Helpers for reading the real screens by object name and for bringing a run to the lose panel.
// The tests press the named buttons and compare the texts a player would see.
class RunFeedback : public GameFlowFixture {
 protected:
  // A missing object or text gives a message in angle brackets instead of a crash, so a failed
  // comparison names what was not found. Such a message is no number, so std::stoi on it throws.
  static std::string TextOf(const std::string& name) {
    engine::SceneObject* object = engine::FindObjectByName(name);
    if (object == nullptr) return "<no " + name + ">";
    auto* text = object->GetComponentInChildren<engine::Text>(true);
    return text != nullptr ? text->text : "<no text on " + name + ">";
  }
  // The enemy of the level nearest the spawn that is still standing.
  static engine::SceneObject* AnEnemy() {
    // Takes the first match in the order the engine returns. Dead ones are skipped, so a test can
    // strike an enemy, call this again and get another; the tag keeps out items of this type that
    // are not enemies.
    for (QoExplosiveItem* enemy : engine::FindObjectsOfType<QoExplosiveItem>())
      if (!enemy->IsDead() && enemy->GetSceneObject().CompareTag("Enemy")) return &enemy->GetSceneObject();
    // Callers must check for null before they strike.
    return nullptr;
  }
  // Active popups ("+5") on the screen.
  static std::vector<std::string> Popups() {
    std::vector<std::string> shown;
    // Looks at four popup names, StrikeGoldPopup0 to StrikeGoldPopup3. Missing or inactive ones
    // are left out, so an empty result means no label is showing.
    for (int i = 0; i < 4; ++i) {
      engine::SceneObject* popup = engine::FindObjectByName("StrikeGoldPopup" + std::to_string(i));
      if (popup != nullptr && popup->ActiveInHierarchy())
        shown.push_back(popup->GetComponent<engine::Text>()->text);
    }
    return shown;
  }
  // Returns void because the ASSERT macros need it. A failed one leaves only this helper, not the
  // test that called it.
  void LoseAndOpenThePanel() {
    ASSERT_TRUE(Controller()->Lose());
    ASSERT_TRUE(harness->RunUntil([] { return Active("LoseAdContinueButton"); }, 600));
  }
};

TEST_F(RunFeedback, TheFirstStrikeShowsItsGoldWhereItHappenedAndTheCoinsCountUpTheCounter) {
  StartToLobby();
  PlayFromLobby();
  const int before = Inventory()->PlayerGold.Value();
  engine::SceneObject* enemy = AnEnemy();
  ASSERT_NE(enemy, nullptr);
  Controller()->CollideWithEnemy(enemy);
  // The gold is in the inventory as soon as the strike happens, while the counter on the screen
  // lags behind. With 100 gold and a strike worth 5, the popup reads "+5", the inventory 105 and
  // the counter still 100.
  const int paid = Inventory()->PlayerGold.Value() - before;
  ASSERT_GT(paid, 0);
  EXPECT_THAT(Popups(), testing::ElementsAre("+" + std::to_string(paid))) << "the first strike of the run";
  EXPECT_EQ(TextOf("TopGoldText"), std::to_string(before)) << "the gold is still flying";

  harness->RunSeconds(0.3);
  const int shown = std::stoi(TextOf("TopGoldText"));
  // Only a range can be asked for here: how many coins have landed after 0.3 s is not fixed, but
  // the counter must not drop or run past the total.
  EXPECT_GE(shown, before);
  EXPECT_LE(shown, before + paid) << "the counter counts up as coins land";
  harness->RunSeconds(1.2);
  EXPECT_EQ(TextOf("TopGoldText"), std::to_string(before + paid)) << "every coin landed";
  EXPECT_THAT(Popups(), testing::IsEmpty()) << "the label faded";
  EXPECT_FALSE(KoUi::Instance()->strikeFeedback->Enabled()) << "idle, it costs no frame work";

  // A strike while a pause freezes the game still lands its coins (the feedback is on real time).
  engine::SceneObject* next = AnEnemy();
  ASSERT_NE(next, nullptr);
  Controller()->CollideWithEnemy(next);
  // Paused right after the strike with no frame between, so the whole flight of the coins falls
  // within the pause.
  Press("LevelPauseButton");
  harness->RunSeconds(1.5);
  EXPECT_EQ(TextOf("TopGoldText"), std::to_string(Inventory()->PlayerGold.Value()));
  // The counter matching the inventory is not enough: no gold may be left waiting to be added, or
  // the counter would later pass the real total.
  EXPECT_EQ(KoUi::Instance()->strikeFeedback->PendingGold(), 0);
}

TEST_F(RunFeedback, TheLosePanelSaysWhyTheRunEnded) {
  StartToLobby();
  PlayFromLobby();
  // Lose() ends the run with the barrier as its reason. The second half of the test loses by the
  // countdown instead, so the text has to change between two runs of the same panel.
  LoseAndOpenThePanel();
  EXPECT_EQ(TextOf("LoseReasonText"), "You hit a barrier");
  EXPECT_EQ(TextOf("LoseAdContinueButton"), "Watch an ad");

  Press("LoseAdContinueButton");
  ASSERT_TRUE(RunUntilState(State::PlayLevelWaitUserStartAfterRespawn));
  ASSERT_TRUE(harness->RunUntil([] { return Active("StartTapArea"); }, 600));
  Press("StartTapArea");
  ASSERT_TRUE(RunUntilState(State::PlayLevel));
  // Without this wait the check for LoseAdContinueButton further down could be met by the first
  // panel, still fading, before the second one opens.
  harness->RunSeconds(0.5);            // the first panel has faded out
  KOTimer::Instance()->timer = 0.01f;  // the countdown runs out in the next step
  ASSERT_TRUE(RunUntilState(State::PlayLevelLose, 10));
  ASSERT_TRUE(harness->RunUntil([] { return Active("LoseAdContinueButton"); }, 600));
  EXPECT_EQ(TextOf("LoseReasonText"), "Time's up");
}

TEST_F(RunFeedback, TheGemsContinueWithTooFewGemsSaysSoAndOffersTheShop) {
  StartToLobby();
  // One gem short of the price of 3, the closest amount that must still be refused.
  Inventory()->PlayerGems.Set(2);
  PlayFromLobby();
  LoseAndOpenThePanel();
  EXPECT_FALSE(Active("LoseGemsMessageText"));
  // Has its own wait, because the helper only waits for the ad button and this one may not be
  // active at the same moment.
  ASSERT_TRUE(harness->RunUntil([] { return Active("LoseGemsContinueButton"); }, 300));
  Press("LoseGemsContinueButton");
  EXPECT_EQ(Current(), State::PlayLevelLose) << "no continue without the gems";
  // A refused continue must not take the gems it found.
  EXPECT_EQ(Inventory()->PlayerGems.Value(), 2);
  EXPECT_TRUE(Active("LoseGemsMessageText"));
  EXPECT_EQ(TextOf("LoseGemsMessageText"), "Not enough gems: 3 needed, you have 2");
  ASSERT_TRUE(Active("LoseGemsShopButton"));
  Press("LoseGemsShopButton");
  EXPECT_TRUE(Active("ShopGoldChestButton")) << "the shop opens over the lost run";
  Press("ShopCloseButton");
  EXPECT_TRUE(Active("LoseGemsContinueButton")) << "and closes back onto it";

  // Exactly the price: enough to continue, and it leaves 0. The press works without reopening the
  // panel, so the amount is read at the press and not when the panel opened.
  Inventory()->PlayerGems.Set(3);
  Press("LoseGemsContinueButton");
  EXPECT_EQ(Current(), State::PlayLevelWaitUserStartAfterRespawn) << "with the gems it continues";
  EXPECT_EQ(Inventory()->PlayerGems.Value(), 0);
}

TEST_F(RunFeedback, TheWinPanelShowsTheRunAndTheLevelKeepsItsBestStars) {
  StartToLobby();
  PlayFromLobby();
  // Nothing ends the run before the test does: the first level puts a barrier in the way early.
  for (engine::SceneObject* barrier : engine::FindObjectsWithTag("Barriere")) engine::Destroy(barrier);
  // Two strikes and no more, so both the strike count and the best combo read 2, below the 5 a
  // star needs.
  for (int i = 0; i < 2; ++i) {
    engine::SceneObject* enemy = AnEnemy();
    ASSERT_NE(enemy, nullptr);
    Controller()->CollideWithEnemy(enemy);
  }
  // First part of the play time: 2.0 s here and 1.0 s after the continue make the 3.0 s expected
  // below. Time spent on the lose panel and on waiting for the tap lies between them and must not
  // count.
  harness->RunSeconds(2.0);
  LoseAndOpenThePanel();
  Press("LoseAdContinueButton");
  ASSERT_TRUE(harness->RunUntil([] { return Active("StartTapArea"); }, 600));
  Press("StartTapArea");
  ASSERT_TRUE(RunUntilState(State::PlayLevel));
  harness->RunSeconds(1.0);
  // Read before the win, while the level just played is still the opened one; the key of its stars
  // is built from this name.
  const std::string level = Controller()->Levels.OpenedSceneName();
  Controller()->CollideWithWin(nullptr);
  ASSERT_TRUE(harness->RunUntil([] { return Active("WinNextButton"); }, 600));

  EXPECT_EQ(TextOf("WinStrikesText"), "2");
  EXPECT_EQ(TextOf("WinBestComboText"), "2");
  const float seconds = Controller()->LevelRewards().Seconds;
  EXPECT_NEAR(seconds, 3.0f, 0.1f) << "play only: not the lose panel's wait";
  // Formatted from the same value and through the same string table as the panel, so rounding and
  // wording cannot differ.
  EXPECT_EQ(TextOf("WinTimeText"), VexaStrings::Format("win.seconds", seconds));
  EXPECT_EQ(TextOf("WinStars"), "\u2605 \u2606 \u2606") << "finished, but with a continue and a short combo";
  EXPECT_TRUE(Active("WinNewBestText")) << "the level's first win";
  // The default of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(engine::SaveStore::Current().GetInt(KoLevelStars::Key(level), -1), 1);

  // The lobby names the next level and the stars kept.
  Press("WinNextButton");
  ASSERT_TRUE(harness->RunUntil([] { return Current() == State::PlayLevelWaitUserStart; }, 3000));
  // Next goes straight to the following level's start, so the lobby has to be opened from there.
  Controller()->OpenLobby();
  ASSERT_TRUE(harness->RunUntil([] { return Current() == State::Lobby && Active("LobbyLevelText"); }, 3000));
  EXPECT_EQ(TextOf("LobbyLevelText"), "Level 3");
  // The total is three stars for each level in the list; ten levels would give 30.
  EXPECT_EQ(TextOf("LobbyStarsText"), "\u2605 1 / " + std::to_string(3 * Controller()->Levels.levels.size()));
}

TEST_F(RunFeedback, ANormalChestsGemsStayUntilOkWhichWorksAfterTheLeastTime) {
  StartToLobby();
  Inventory()->ChestNormal.Set(1);
  Inventory()->OpenChestNormal();
  auto* ok = engine::FindObjectByName("ChestRewardCloseButton")->GetComponent<engine::Button>();
  EXPECT_TRUE(Active("ChestRewardGemsText"));
  EXPECT_FALSE(Active("LobbyPlayButton"));
  EXPECT_FALSE(ok->interactable) << "not before the least time";
  harness->RunSeconds(1.1);
  EXPECT_TRUE(ok->interactable);
  // Well past the least time, to show that the card does not close by itself, unlike the gold
  // chest's.
  harness->RunSeconds(3.0);
  EXPECT_TRUE(Active("ChestRewardGemsText")) << "it waits for the player";
  Press("ChestRewardCloseButton");
  EXPECT_FALSE(Active("ChestRewardGemsText"));
  EXPECT_TRUE(Active("LobbyPlayButton")) << "OK brings the lobby back";
}

TEST_F(RunFeedback, AGoldChestsCardNamesWhatItGaveWhileTheLobbysButtonsStepAside) {
  StartToLobby();
  Inventory()->ChestGold.Set(1);
  Inventory()->OpenChestGold();
  EXPECT_TRUE(Active("GoldChestRewardText"));
  // Kept in a variable while the card is up. The test does not fix which item the chest gives, so
  // it accepts a hero or a weapon and checks only the form of the line.
  const std::string line = TextOf("GoldChestRewardText");
  EXPECT_THAT(line, testing::AnyOf(testing::MatchesRegex("New hero: [A-Za-z ]+!"),
                                   testing::MatchesRegex("New weapon: [A-Za-z ]+")));
  EXPECT_FALSE(Active("LobbyPlayButton")) << "the stage's hero is not covered by the lobby's buttons";
  // Nothing is pressed here: the card goes away and the lobby's buttons return with time alone.
  harness->RunSeconds(5.6);
  EXPECT_FALSE(Active("GoldChestRewardText"));
  EXPECT_TRUE(Active("LobbyPlayButton"));
}

// Needs no running game, since the line is built by a static function from the reward list and the
// language.
TEST(ChestRewardCard, NamesTheGrantedItemInTheLanguageInUse) {
  using List = KoUi::ChestRewardList;
  using KO::Scripts::KoItemAsset;
  using KO::Scripts::KoItemType;
  auto asset = [](KoItemType type, const char* name) {
    auto a = std::make_shared<KoItemAsset>();
    a->koItemType = type;
    a->name = name;
    return a;
  };
  const auto gold = asset(KoItemType::Gold, "Gold");
  struct Case {
    const char* language;
    List items;
    const char* line;
  };
  // The gold in the list is never named. With a hero or weapon beside it the line names that item;
  // with gold alone it says there was nothing left to give. The Russian rows check that the item's
  // name is translated too, not just the sentence around it.
  const Case cases[] = {
      {"en", {{gold, 4000}, {asset(KoItemType::Hero, "Ranger"), 1}}, "New hero: Ranger!"},
      {"en", {{gold, 4000}, {asset(KoItemType::Weapon, "Spear"), 1}}, "New weapon: Spear"},
      {"en", {{gold, 4000}}, "You own everything it could give"},
      {"ru", {{gold, 4000}, {asset(KoItemType::Hero, "Ranger"), 1}}, "Новый герой: Следопыт!"},
      {"ru", {{gold, 4000}, {asset(KoItemType::Weapon, "Twin Daggers"), 1}}, "Новое оружие: Парные кинжалы"},
  };
  for (const Case& c : cases) {
    VexaStrings::SetLanguage(c.language);
    EXPECT_EQ(KoUi::ChestRewardCardLine(c.items), c.line);
  }
  // The language is shared by the whole process and the last row leaves it on Russian, so it is
  // reset for the tests that follow.
  VexaStrings::ResetStatics();
}

TEST(LevelStars, OneForFinishingOneForAComboOfFiveOneForNoContinue) {
  struct Case {
    int bestCombo, continues, stars;
  };
  // A combo of 4 gives no star and 5 does, while 9 gives no more than 5. Continues cost one star
  // however many there were: a combo of 0 with 3 continues still keeps the star for finishing.
  const Case cases[] = {{0, 0, 2}, {4, 0, 2}, {5, 0, 3}, {9, 0, 3}, {5, 1, 2}, {4, 1, 1}, {0, 3, 1}};
  for (const Case& c : cases) {
    KoLevelRewards run;
    run.BestCombo = c.bestCombo;
    run.Continues = c.continues;
    EXPECT_EQ(KoLevelStars::Earned(run), c.stars) << "combo " << c.bestCombo << ", continues " << c.continues;
  }
}

TEST_F(RunFeedback, ALevelKeepsOnlyItsBestStarsInOneKey) {
  StartToLobby();
  EXPECT_EQ(KoLevelStars::Best("Level05"), 0) << "never won";
  // Record returns true only when the stored number goes up, so an equal result counts as no new
  // best.
  EXPECT_TRUE(KoLevelStars::Record("Level05", 2));
  EXPECT_FALSE(KoLevelStars::Record("Level05", 1)) << "a worse run keeps the best";
  EXPECT_FALSE(KoLevelStars::Record("Level05", 2));
  EXPECT_EQ(KoLevelStars::Best("Level05"), 2);
  EXPECT_TRUE(KoLevelStars::Record("Level05", 3));
  EXPECT_EQ(engine::SaveStore::Current().GetInt("LevelStars_Level05", -1), 3);
  EXPECT_EQ(KoLevelStars::Best("Level06"), 0) << "levels are kept apart";
  // Written straight to the store, past Record, because the limit to 0..3 is applied on reading.
  engine::SaveStore::Current().SetInt("LevelStars_Level07", 9);
  EXPECT_EQ(KoLevelStars::Best("Level07"), 3) << "a hand-edited value reads within 0..3";
}

}  // namespace
