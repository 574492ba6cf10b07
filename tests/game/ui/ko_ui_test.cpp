/*
 * Tests the screen root KoUi on a small scene built by hand. The main fixture fills the root's
 * fields and runs one frame, in which the root starts and hides its screens; the tests then call
 * its open, close and show methods and read the engine objects behind the fields. Fades and covers
 * finish some frames after the call, so those tests let time run before they look again. A table
 * of step lists drives the pause panel through interrupted and forced fades. A second, empty
 * fixture covers roots whose fields are not set.
 */
#include "game/ui/ko_ui.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/ui/vexa_show_hide_canvas_group.h"
#include "engine/core/trace.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/ko_splash_screen_show_hide.h"
#include "support/core_fixture.h"
#include "support/test_folder.h"

namespace {

using KO::Scripts::Ui::KoUi;
using Vexa::VexaCore::Scripts::VexaUi::VexaShowHideCanvasGroup;

// A screen root laid out by hand: one object per screen, the two covers, the four faded panels
// (a backdrop and a panel each) and the level's HUD, all active as a scene would leave them.
class KoUiTest : public testing_support::CoreFixture {
 protected:
  // The fields must all be filled before the RunFrame at the end: the root starts in that frame
  // and works on what the fields hold at that moment. Adding the component first is fine, since
  // adding it does not start it.
  void SetUp() override {
    root = engine::SceneObject::Create("KoUi");
    canvas = Child(root, "Canvas");
    // Begins in a mode other than ScreenSpaceOverlay, so the render mode check in the first test
    // can pass only if the root's start changed it.
    canvas->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::ScreenSpaceCamera;
    ui = root->AddComponent<KoUi>();

    engine::SceneObject* splash = Child(canvas, "Splash");
    splash->AddComponent<engine::Image>();
    splash->AddComponent<engine::CanvasGroup>();
    splash->AddComponent<VexaShowHideCanvasGroup>();
    ui->startGameSplashScreen = splash->AddComponent<KOSplashScreenShowHide>();

    engine::SceneObject* cover = Child(canvas, "LoadCover");
    cover->AddComponent<engine::CanvasGroup>();
    ui->loadLevelSplashScreen = cover->AddComponent<VexaShowHideCanvasGroup>();

    lobbyCanvas = Child(root, "LobbyCanvas");
    ui->lobbyCanvas = lobbyCanvas->AddComponent<engine::Canvas>();
    ui->lobby = Child(lobbyCanvas, "Lobby");
    ui->lobbyButtonStartGame = Child(ui->lobby.Get(), "Play");
    ui->lobbyButtonStartShop = Child(ui->lobby.Get(), "ToShop");
    // Nine separate objects share the name "Screen". The tests reach them through the fields, so a
    // lookup by name would not tell them apart.
    for (auto* field :
         {&ui->topPanelUI, &ui->shopUi, &ui->heroSelectUi, &ui->heroSelectUiCamera, &ui->inventoryUi,
          &ui->functionalUnavailableUi, &ui->showNewChest, &ui->showChestRewards, &ui->levelTimerBar})
      *field = Child(canvas, "Screen");
    engine::SceneObject* alert = Child(canvas, "Alert");
    ui->levelAlertText = alert->AddComponent<engine::Text>();

    // loseLevelUi is left out on purpose of its own test, which fills in only the backdrop. No
    // CanvasGroup is added to these objects here, yet the tests read one on each through
    // BackGroup() and UiGroup().
    for (auto* panel : {&ui->startLevelUi, &ui->winLevelUi, &ui->pauseLevelUi}) {
      panel->background = Child(canvas, "Back");
      panel->ui = Child(canvas, "Panel")->AddComponent<engine::RectTransform>();
    }
    RunFrame();  // the screen root starts
  }

  static engine::SceneObject* Child(engine::SceneObject* parent, const char* name) {
    auto* o = engine::SceneObject::Create(name);
    o->GetTransform().SetParent(&parent->GetTransform(), false);
    return o;
  }

  engine::SceneObject* root = nullptr;
  engine::SceneObject* canvas = nullptr;
  engine::SceneObject* lobbyCanvas = nullptr;
  KoUi* ui = nullptr;
};

TEST_F(KoUiTest, StartLeavesOnlyTheSplashVisible) {
  // The splash must be active in the hierarchy, not just in itself: its parent canvas has to stay
  // on as well, or nothing would be drawn.
  const auto& splash = ui->startGameSplashScreen->GetSceneObject();
  EXPECT_TRUE(splash.ActiveInHierarchy());
  EXPECT_FLOAT_EQ(splash.GetComponent<engine::CanvasGroup>()->alpha, 1.f);
  EXPECT_TRUE(ui->startGameSplashScreen->Enabled());

  EXPECT_FALSE(ui->loadLevelSplashScreen->GetSceneObject().ActiveSelf());
  // The cover is both inactive and at alpha 0, so a later fade in begins from an invisible cover.
  EXPECT_FLOAT_EQ(ui->loadLevelSplashScreen->GetComponent<engine::CanvasGroup>()->alpha, 0.f);
  EXPECT_FALSE(lobbyCanvas->ActiveSelf());
  EXPECT_FALSE(ui->lobby->ActiveSelf());
  for (const auto* field :
       {&ui->topPanelUI, &ui->shopUi, &ui->heroSelectUi, &ui->heroSelectUiCamera, &ui->inventoryUi,
        &ui->functionalUnavailableUi, &ui->showNewChest, &ui->showChestRewards, &ui->levelTimerBar})
    EXPECT_FALSE((*field)->ActiveSelf());
  EXPECT_FALSE(ui->levelAlertText->GetSceneObject().ActiveSelf());
  for (const auto* panel : {&ui->startLevelUi, &ui->winLevelUi, &ui->pauseLevelUi}) {
    EXPECT_FALSE(panel->background->ActiveSelf());
    EXPECT_FALSE(panel->ui->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(panel->Shown());
  }
  // Canvases under the root draw over the 3D view.
  EXPECT_EQ(canvas->GetComponent<engine::Canvas>()->renderMode, engine::RenderMode::ScreenSpaceOverlay);
}

// A screen root with nothing set but what a test adds.
class KoUiBareTest : public testing_support::CoreFixture {};

TEST_F(KoUiBareTest, ACameraUnderTheRootIsRemovedAtStart) {
  auto* r = engine::SceneObject::Create("KoUi");
  auto* cameraObject = engine::SceneObject::Create("LayoutCamera");
  cameraObject->GetTransform().SetParent(&r->GetTransform(), false);
  cameraObject->AddComponent<engine::Camera>();
  // Held as a Ref because it turns false once its object is destroyed; the raw cameraObject
  // pointer would dangle after the frame and could not be tested.
  engine::Ref<engine::SceneObject> camera = cameraObject;
  r->AddComponent<KoUi>();
  RunFrame();
  EXPECT_FALSE(camera);
}

// ---- faded panels

struct FadeStep {
  // Open and Close go through KoUi's own methods with a fade, while ShowForced and HideForced call
  // the panel directly and take effect at once.
  enum Op { Open, Close, ShowForced, HideForced, Wait } op;
  double seconds = 0;  // Wait only
};

// One row of the fade table. The state is checked twice: straight after the last step with no
// frame in between, which shows where a fade starts, and again 0.2 s later, which shows where it
// ends.
struct FadeCase {
  const char* name;
  float timeScale;
  std::vector<FadeStep> steps;
  float alphaNow;  // right after the last step
  bool activeNow;
  float alphaLater;  // a fade's length later
  bool activeLater;
  bool shownLater;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in a failure, where
// it would otherwise dump the struct's bytes.
void PrintTo(const FadeCase& c, std::ostream* os) {
  *os << c.name;
}

class FadedPanel : public KoUiTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadedPanel, Case) {
  const FadeCase& c = GetParam();
  // Set before the first step so that the fades themselves start under this scale.
  engine::Time::SetTimeScale(c.timeScale);
  auto& panel = ui->pauseLevelUi;
  for (const FadeStep& step : c.steps) {
    switch (step.op) {
      case FadeStep::Open:
        ui->OpenLevelPauseUi();
        break;
      case FadeStep::Close:
        ui->CloseLevelPauseUi();
        break;
      case FadeStep::ShowForced:
        // A forced change reports 0 because there is no fade for the caller to wait for.
        EXPECT_EQ(panel.Show(true), 0);
        break;
      case FadeStep::HideForced:
        EXPECT_EQ(panel.Hide(true), 0);
        break;
      case FadeStep::Wait:
        RunSeconds(step.seconds);
        break;
    }
  }
  // Backdrop and panel are checked together each time, so a fade that moved only one of the two
  // would fail here.
  auto check = [&](float alpha, bool active, const char* when) {
    EXPECT_NEAR(panel.BackGroup()->alpha, alpha, 1e-4) << when;
    EXPECT_NEAR(panel.UiGroup()->alpha, alpha, 1e-4) << when;
    EXPECT_EQ(panel.background->ActiveSelf(), active) << when;
    EXPECT_EQ(panel.ui->GetSceneObject().ActiveSelf(), active) << when;
  };
  check(c.alphaNow, c.activeNow, "now");
  // Longer than the 150 ms a panel fade takes, so a fade begun by the last step has ended by the
  // second check.
  RunSeconds(0.2);
  check(c.alphaLater, c.activeLater, "later");
  EXPECT_EQ(panel.Shown(), c.shownLater);
  // Input follows visibility: a hidden panel must neither react nor block what lies under it. One
  // flag is sampled on each of the two groups.
  EXPECT_EQ(panel.UiGroup()->interactable, c.shownLater);
  EXPECT_EQ(panel.BackGroup()->blocksRaycasts, c.shownLater);
}

using S = FadeStep;
// An interrupting fade starts from its own end value, not from where the last one stopped. Open,
// 0.05 s of the 0.15 s fade, then Close: alpha is 1 right after the call and 0 with the objects
// inactive 0.2 s later. Opening during a fade out mirrors this from 0. Repeating the state a panel
// already has changes nothing, and a forced call ends the running fade, so the later check finds
// the same values as the first.
INSTANTIATE_TEST_SUITE_P(
    KoUi, FadedPanel,
    ::testing::Values(
        FadeCase{"OpenFadesIn", 1.f, {{S::Open}}, 0.f, true, 1.f, true, true},
        FadeCase{"OpenWhenShownDoesNotRestart",
                 1.f,
                 {{S::Open}, {S::Wait, 0.2}, {S::Open}},
                 1.f,
                 true,
                 1.f,
                 true,
                 true},
        FadeCase{"CloseDuringFadeInFadesOutFromOne",
                 1.f,
                 {{S::Open}, {S::Wait, 0.05}, {S::Close}},
                 1.f,
                 true,
                 0.f,
                 false,
                 false},
        FadeCase{"OpenDuringFadeOutFadesInFromZero",
                 1.f,
                 {{S::Open}, {S::Wait, 0.2}, {S::Close}, {S::Wait, 0.05}, {S::Open}},
                 0.f,
                 true,
                 1.f,
                 true,
                 true},
        FadeCase{"CloseWhenHiddenDoesNothing", 1.f, {{S::Close}}, 0.f, false, 0.f, false, false},
        FadeCase{"FadesRunWhileTheTimeScaleIsZero", 0.f, {{S::Open}}, 0.f, true, 1.f, true, true},
        FadeCase{"ForcedHideStopsARunningFadeIn",
                 1.f,
                 {{S::Open}, {S::Wait, 0.05}, {S::HideForced}},
                 0.f,
                 false,
                 0.f,
                 false,
                 false},
        FadeCase{"OpenAfterAForcedHideFadesInAgain",
                 1.f,
                 {{S::Open}, {S::Wait, 0.2}, {S::HideForced}, {S::Open}},
                 0.f,
                 true,
                 1.f,
                 true,
                 true},
        FadeCase{"ForcedShowStopsARunningFadeOut",
                 1.f,
                 {{S::Open}, {S::Wait, 0.2}, {S::Close}, {S::Wait, 0.05}, {S::ShowForced}},
                 1.f,
                 true,
                 1.f,
                 true,
                 true}),
    [](const ::testing::TestParamInfo<FadeCase>& info) { return std::string(info.param.name); });

// The return value is the fade's length in milliseconds, or 0 when nothing was started. No frame
// runs between these calls, so the second Show gives 0 while the first fade is still at its
// beginning: being on the way to shown already counts as shown.
TEST_F(KoUiTest, ShowAndHideReturnTheFadeTheyStarted) {
  auto& panel = ui->winLevelUi;
  EXPECT_EQ(panel.Hide(false), 0);  // hidden already
  EXPECT_EQ(panel.Show(false), 150);
  EXPECT_EQ(panel.Show(false), 0);
  EXPECT_EQ(panel.Hide(false), 150);
  EXPECT_EQ(panel.Hide(false), 0);
}

TEST_F(KoUiTest, TheLosePanelWithoutItsComponentStillFades) {
  // The lose panel's component is missing here: its backdrop fades like any other.
  ui->loseLevelUi.background = Child(canvas, "LoseBack");
  // Called by hand because the root already started in SetUp, before this backdrop was assigned.
  ui->InitLevelLoseUi();
  ui->OpenLevelLoseUi();
  RunSeconds(0.2);
  EXPECT_FLOAT_EQ(ui->loseLevelUi.BackGroup()->alpha, 1.f);
  ui->CloseLevelLoseUi();
  RunSeconds(0.2);
  EXPECT_FALSE(ui->loseLevelUi.background->ActiveSelf());
}

// ---- covers

TEST_F(KoUiTest, LoadLevelCoverFadesInBeforeTheActionAndNotAgainOnceShown) {
  // The counter shows that each action runs exactly once, and when. 0.2 s is short of the 250 ms
  // fade; the further 0.1 s brings the total to 0.3 s, past the fade and the first frame.
  int calls = 0;
  ui->OpenLoadLevelSplashScreen([&] { ++calls; });
  EXPECT_TRUE(ui->loadLevelSplashScreen->GetSceneObject().ActiveSelf());
  EXPECT_EQ(calls, 0);
  RunSeconds(0.2);
  EXPECT_EQ(calls, 0);  // the fade takes 250 ms after the end of the first frame
  RunSeconds(0.1);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(ui->loadLevelSplashScreen->GetComponent<engine::CanvasGroup>()->alpha, 1.f);

  // No time runs before the check, so the second action must have been called inside
  // OpenLoadLevelSplashScreen itself.
  ui->OpenLoadLevelSplashScreen([&] { ++calls; });
  EXPECT_EQ(calls, 2);  // already active and shown: at once
}

TEST_F(KoUiTest, LoadLevelCoverWaitsGameTime) {
  // Unlike the faded panels, the cover uses scaled time: a full second at scale 0 does not advance
  // its 250 ms, and the action comes only after the scale is back at 1.
  engine::Time::SetTimeScale(0.f);
  bool called = false;
  ui->OpenLoadLevelSplashScreen([&] { called = true; });
  RunSeconds(1.0);
  EXPECT_FALSE(called);
  engine::Time::SetTimeScale(1.f);
  RunSeconds(0.3);
  EXPECT_TRUE(called);
}

// ---- plain screens and the HUD

TEST_F(KoUiTest, LobbyButtonStartGameSetupShowsOneOfTheTwo) {
  // Going true, false, true covers the switch in both directions, so neither button can be left on
  // from the call before.
  for (bool enable : {true, false, true}) {
    ui->LobbyButtonStartGameSetup(enable);
    EXPECT_EQ(ui->lobbyButtonStartGame->ActiveSelf(), enable);
    EXPECT_EQ(ui->lobbyButtonStartShop->ActiveSelf(), !enable);
  }
}

TEST_F(KoUiTest, HideLevelUiEmptiesTheAlert) {
  ui->ShowLevelUi();
  ui->ShowLevelAlert("Combo X2");
  EXPECT_TRUE(ui->levelTimerBar->ActiveSelf());
  EXPECT_TRUE(ui->levelAlertText->GetSceneObject().ActiveSelf());
  ui->HideLevelUi();
  EXPECT_FALSE(ui->levelTimerBar->ActiveSelf());
  // The HUD is opened again before the text is read: a new level must not show the last one's
  // "Combo X2".
  ui->ShowLevelUi();
  EXPECT_EQ(ui->levelAlertText->text, "");
}

TEST_F(KoUiTest, SelectHeroShowsItsCameraWithIt) {
  ui->OpenSelectHero();
  EXPECT_TRUE(ui->heroSelectUi->ActiveSelf());
  EXPECT_TRUE(ui->heroSelectUiCamera->ActiveSelf());
  ui->CloseSelectHero();
  EXPECT_FALSE(ui->heroSelectUi->ActiveSelf());
  EXPECT_FALSE(ui->heroSelectUiCamera->ActiveSelf());
}

TEST_F(KoUiTest, EveryOperationIsTracedByName) {
  const testing_support::TestFolder folder("vorrin-ui-trace");
  const std::filesystem::path path = folder / "trace.jsonl";
  ASSERT_TRUE(engine::Trace::Open(path.string()));
  ui->LoadLobbyCanvas();
  ui->OpenLobbyUi();
  ui->OpenTopPanelUI();
  ui->OpenLevelPauseUi();
  // An empty reward list is enough here. This one call gives two entries, OpenChestRewards and
  // then OpenChestSequence, which is why five calls make six names.
  ui->OpenChestRewards(std::vector<int>{}, true);
  // Closed before the file is read back, so no entry can still be waiting in a buffer.
  engine::Trace::Close();

  std::vector<std::string> ops;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    nlohmann::json entry = nlohmann::json::parse(line);
    // Each line is one JSON object. Entries of other kinds are passed over, so only the order of
    // the UI operations matters.
    if (entry["kind"] == "ui") ops.push_back(entry["op"]);
  }
  EXPECT_EQ(ops, (std::vector<std::string>{"LoadLobbyCanvas", "OpenLobbyUi", "OpenTopPanelUI",
                                           "OpenLevelPauseUi", "OpenChestRewards", "OpenChestSequence"}));
}

// Apart from the cover's action, these calls have nothing to look at: the test holds if none of
// them crashes on an empty field and the error log is still empty at the end.
TEST_F(KoUiBareTest, MissingScreensAreSkipped) {
  auto* bare = engine::SceneObject::Create("KoUi")->AddComponent<KoUi>();
  RunFrame();  // the start order with nothing set
  bool called = false;
  bare->OpenLoadLevelSplashScreen([&] { called = true; });
  EXPECT_TRUE(called);  // no cover to wait for: the flow goes on at once
  bare->OpenSplashScreen(true);
  bare->CloseSplashScreen();
  bare->CloseLoadLevelSplashScreen();
  bare->LoadLobbyCanvas();
  bare->OpenLobbyUi();
  bare->LobbyButtonStartGameSetup(true);
  bare->OpenSelectHero();
  bare->OpenShowNewChest(true, 3);
  bare->OpenChestUINormal();
  bare->ShowLevelUi();
  bare->ShowLevelAlert("Combo X3");
  bare->HideLevelUi();
  bare->OpenStartLevelUi();
  bare->OpenLevelLoseUi();
  bare->CloseLevelLoseUi();
  bare->OpenLevelWinUi();
  bare->CloseLevelPauseUi();
  // Gives delayed work from the calls above time to run, so that its errors would be counted too.
  RunSeconds(0.3);
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 0);
}

}  // namespace
