#include "game/flow/ko_splash_screen_show_hide.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/settings/vexa_game_settings.h"
#include "core/ui/vexa_show_hide_canvas_group.h"
#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "support/core_fixture.h"

namespace {

using Vexa::VexaCore::Scripts::VexaUi::VexaShowHideCanvasGroup;

// The overlay as the game scene builds it: image, group, fader and overlay on one object, with
// the default 250 ms fades.
class SplashOverlayTest : public testing_support::CoreFixture {
 protected:
  SplashOverlayTest() {
    auto* object = engine::SceneObject::Create("SplashOverlay");
    image = object->AddComponent<engine::Image>();
    image->color = {0.2f, 0.3f, 0.4f, 1.f};
    group = object->AddComponent<engine::CanvasGroup>();
    object->AddComponent<VexaShowHideCanvasGroup>();
    overlay = object->AddComponent<KOSplashScreenShowHide>();
    overlay->Image = image;
  }
  void RunMs(int ms) { RunFrames(ms * 60 / 1000); }

  engine::Image* image = nullptr;
  engine::CanvasGroup* group = nullptr;
  KOSplashScreenShowHide* overlay = nullptr;
};

TEST_F(SplashOverlayTest, AHideInTheSameFrameAsTheFirstShowWaitsForItsFade) {
  overlay->Show(false);
  overlay->Hide(false);
  EXPECT_TRUE(group->blocksRaycasts) << "the show's fade-in has started, the hide has not";
  RunMs(100);
  EXPECT_NEAR(group->alpha, 0.4f, 0.05f);
  EXPECT_TRUE(group->blocksRaycasts);
  RunMs(150);  // 250 ms: the fade-in is over, the show's wait ends now or in the next poll
  float previous = group->alpha;
  EXPECT_NEAR(previous, 1.f, 0.05f);
  bool hideStarted = false;
  for (int frame = 0; frame < 3 && !hideStarted; ++frame) {
    RunFrame();
    hideStarted = !group->blocksRaycasts;
  }
  EXPECT_TRUE(hideStarted) << "the hide follows within a poll of the show's end";
  RunMs(300);
  EXPECT_EQ(group->alpha, 0.f);
  EXPECT_FALSE(group->interactable);
}

TEST_F(SplashOverlayTest, LaterHidesStartAtOnce) {
  overlay->Show(false);
  RunMs(400);
  overlay->Hide(false);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_EQ(group->alpha, 1.f) << "the fade-out starts from opaque";
  overlay->Show(true);
  EXPECT_EQ(group->alpha, 1.f);
  EXPECT_TRUE(group->interactable);
  overlay->Hide(true);
  EXPECT_EQ(group->alpha, 0.f);
}

TEST_F(SplashOverlayTest, AForcedShowLetsAHideThroughAtOnce) {
  overlay->Show(true);
  overlay->Hide(false);
  EXPECT_FALSE(group->blocksRaycasts);
  RunMs(300);
  EXPECT_EQ(group->alpha, 0.f);
}

// The show's wait counts game time: while the game is frozen the fade-in still plays, but an early
// hide stays behind it until time runs again.
TEST_F(SplashOverlayTest, TheShowsWaitCountsGameTime) {
  engine::Time::SetTimeScale(0.f);
  overlay->Show(false);
  overlay->Hide(false);
  RunMs(1000);
  EXPECT_EQ(group->alpha, 1.f);
  EXPECT_TRUE(group->blocksRaycasts);
  engine::Time::SetTimeScale(1.f);
  RunMs(600);
  EXPECT_EQ(group->alpha, 0.f);
}

TEST_F(SplashOverlayTest, TakesTheSplashColourOfTheSettings) {
  overlay->Show(true);
  EXPECT_EQ(image->color, glm::vec4(0.2f, 0.3f, 0.4f, 1.f)) << "no settings: the built colour stays";

  auto* settings = engine::SceneObject::Create("Settings")->AddComponent<VexaGameSettings>();
  RunFrame();  // the settings load their asset when they start; this test's colour comes after
  auto so = std::make_shared<VexaGameSettingsSo>();
  so->splashScreenColor = {0.9f, 0.5f, 0.1f, 1.f};
  settings->vexaGameSettingsSo = so;
  overlay->Show(false);
  EXPECT_EQ(image->color, glm::vec4(0.9f, 0.5f, 0.1f, 1.f));
}

TEST_F(SplashOverlayTest, AnOverlayDestroyedBeforeItsFirstShowEndedHidesNothing) {
  overlay->Show(false);
  overlay->Hide(false);
  engine::Destroy(&overlay->GetSceneObject());
  RunMs(1000);
  EXPECT_TRUE(Log().Texts(engine::LogChannel::Error).empty());
}

}  // namespace
