/*
 * Drives the lose panel through its timed offers: the ad button at once, the gems button after two
 * seconds and the restart or end menu after five. The fixture builds the panel closed, and each
 * test opens it, lets simulated time pass and reads which objects are active. Checks sit 0.1 s
 * either side of a mark where the timing matters. The remaining tests interrupt the waits by
 * closing, reopening or destroying the panel, after which no offer of the old chain may appear.
 */
#include "game/ui/ko_ui_play_lose.h"

#include <gtest/gtest.h>

#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "support/core_fixture.h"

namespace {

using KO::Scripts::Ui::KoUiPlayLose;

// A lose panel as the screens build it, closed: the two continue buttons with their labels and
// the restart / end menu.
class KoUiPlayLoseTest : public testing_support::CoreFixture {
 protected:
  void SetUp() override {
    panelObject = engine::SceneObject::Create("LosePanel");
    panel = panelObject->AddComponent<KoUiPlayLose>();
    gems = ButtonUnder("Gems", &gemsLabel);
    ad = ButtonUnder("Ad", &adLabel);
    menu = engine::SceneObject::Create("Menu");
    menu->GetTransform().SetParent(&panelObject->GetTransform(), false);
    panel->continueByGenButton = gems->GetComponent<engine::Button>();
    panel->continueByGenButtonText = gemsLabel;
    panel->continueByVideoButton = ad->GetComponent<engine::Button>();
    panel->continueByVideoButtonText = adLabel;
    panel->menuRestartOrEnd = menu;
    panelObject->SetActive(false);
    RunFrame();
  }

  // Builds a button with its label as a child and hands the label back through the second
  // argument. The object is returned, not the Button, because the tests read its active flag.
  engine::SceneObject* ButtonUnder(const char* name, engine::Text** label) {
    auto* o = engine::SceneObject::Create(name);
    o->GetTransform().SetParent(&panelObject->GetTransform(), false);
    o->AddComponent<engine::Button>();
    auto* l = engine::SceneObject::Create(std::string(name) + "Label");
    l->GetTransform().SetParent(&o->GetTransform(), false);
    *label = l->AddComponent<engine::Text>();
    return o;
  }

  // What the player sees offered: the gems continue, the menu.
  void ExpectOffers(bool gemsShown, bool menuShown, const char* when) {
    // ActiveSelf reads the object's own flag, so the offers can be checked even while the panel
    // above them is closed.
    EXPECT_EQ(gems->ActiveSelf(), gemsShown) << when;
    EXPECT_EQ(menu->ActiveSelf(), menuShown) << when;
  }

  engine::SceneObject* panelObject = nullptr;
  KoUiPlayLose* panel = nullptr;
  engine::SceneObject* gems = nullptr;
  engine::SceneObject* ad = nullptr;
  engine::SceneObject* menu = nullptr;
  engine::Text* gemsLabel = nullptr;
  engine::Text* adLabel = nullptr;
};

TEST_F(KoUiPlayLoseTest, OffersComeAtZeroTwoAndFiveSeconds) {
  panel->Open();
  EXPECT_TRUE(panelObject->ActiveSelf());
  EXPECT_TRUE(ad->ActiveSelf());
  ExpectOffers(false, false, "at 0 s");
  RunSeconds(1.9);
  ExpectOffers(false, false, "at 1.9 s");
  RunSeconds(0.2);
  ExpectOffers(true, false, "at 2.1 s");
  RunSeconds(2.8);
  ExpectOffers(true, false, "at 4.9 s");
  RunSeconds(0.2);
  ExpectOffers(true, true, "at 5.1 s");
  EXPECT_TRUE(ad->ActiveSelf());
}

TEST_F(KoUiPlayLoseTest, WaitsCountRealTime) {
  engine::Time::SetTimeScale(0.25f);  // the game runs slowly; the panel's offers do not
  panel->Open();
  // At a quarter speed this is only about 0.5 s of game time, so a wait on the game clock would
  // still hide the gems button.
  RunSeconds(2.1);
  ExpectOffers(true, false, "at 2.1 s");
  RunSeconds(3.0);
  ExpectOffers(true, true, "at 5.1 s");
}

TEST_F(KoUiPlayLoseTest, ClosingAtOneSecondStopsTheOffersAndOpenStartsAgain) {
  panel->Open();
  RunSeconds(1.0);
  panel->Close();
  EXPECT_FALSE(panelObject->ActiveSelf());
  // Long enough to pass both the two and the five second marks, had the chain survived the close.
  RunSeconds(6.0);
  ExpectOffers(false, false, "after closing at 1 s");
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 0);  // a cancelled wait is not a failure

  panel->Open();
  // 2.9 s of open time in total: the button would show by now if the second opening carried on
  // from the first.
  RunSeconds(1.9);
  ExpectOffers(false, false, "1.9 s after reopening");
  RunSeconds(0.2);
  ExpectOffers(true, false, "2.1 s after reopening");
}

// Closing cancels what is still to come but takes nothing back: the gems flag set at 2 s stays,
// while the menu's mark passes unseen during the four seconds after the close.
TEST_F(KoUiPlayLoseTest, ClosingBetweenTwoAndFiveSecondsKeepsTheGemsButtonAndNeverShowsTheMenu) {
  panel->Open();
  RunSeconds(3.0);
  panel->Close();
  RunSeconds(4.0);
  ExpectOffers(true, false, "after closing at 3 s");
}

TEST_F(KoUiPlayLoseTest, ReopeningResetsTheLabelsAndHidesTheOffers) {
  panel->Open();
  RunSeconds(5.5);
  ExpectOffers(true, true, "first opening");
  panel->Close();
  gemsLabel->text = "stale";
  adLabel->text = "stale";
  panel->gemsForContinue = 7;  // the label shows the field, whatever the controller charges
  panel->Open();
  // Checked with no frame in between, so Open itself must hide both offers and rewrite both labels
  // before it returns.
  ExpectOffers(false, false, "reopened");
  EXPECT_EQ(gemsLabel->text, "7");
  EXPECT_EQ(adLabel->text, "Watch an ad");
}

TEST_F(KoUiPlayLoseTest, OpenWithoutCloseRestartsTheWaits) {
  panel->Open();
  RunSeconds(1.0);
  panel->Open();  // the first chain stops; the offers count from here
  RunSeconds(1.5);
  // The first chain, left running, would have shown the gems button 2 s after the first open, half
  // a second ago.
  ExpectOffers(false, false, "2.5 s after the first open");
  RunSeconds(0.6);
  ExpectOffers(true, false, "2.1 s after the second open");
  RunSeconds(3.0);
  ExpectOffers(true, true, "5.1 s after the second open");
}

TEST_F(KoUiPlayLoseTest, NothingChangesAfterThePanelIsDestroyed) {
  panel->Open();
  RunSeconds(1.0);
  // Destroys the component alone; the panel's object and its buttons remain, so their flags can
  // still be read.
  engine::Destroy(panel);
  RunSeconds(5.0);
  ExpectOffers(false, false, "after destruction");
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 0);
}

}  // namespace
