/*
 * Taps, presses and moves a simulated pointer over overlapping buttons and checks which one
 * reacts. TwoButtons builds the screen and logs the name of each clicked button in clicks;
 * TapCentre empties that log, taps the shared centre and returns the last name. Since one button
 * covers the other, the name tells whether the upper one took the pointer, let it through or
 * blocked it without a click. The remaining tests look at canvas order, listener order and the
 * press that comes before a click.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_system.h"
#include "ui_test_support.h"

namespace {

using engine::UiNode;

// Two buttons on the same spot, "Under" drawn first and "Over" on top of it inside a group, so
// every case changes one thing and looks at who gets the tap.
struct TwoButtons {
  // The click callbacks capture this, so the object has to stay where it was built; the tests pass
  // it on by reference.
  TwoButtons() : canvas(UiNode::Canvas("Canvas")) {
    under = canvas.Button("Under", "under", [this] { clicks.push_back("Under"); }).Size(300, 100);
    overGroup = canvas.Empty("OverGroup").Stretch();
    overGroup.Group();
    over = overGroup.Button("Over", "over", [this] { clicks.push_back("Over"); }).Size(300, 100);
  }
  UiNode canvas;
  // These hold the canvas object until the constructor body assigns the real nodes. They read
  // canvas, which therefore has to be declared before them.
  UiNode under{&canvas.Object()}, overGroup{&canvas.Object()}, over{&canvas.Object()};
  std::vector<std::string> clicks;
};

class HitTest : public ui_test::UiFixture {
 protected:
  std::string TapCentre(TwoButtons& screen) {
    screen.clicks.clear();
    Tap(center);
    return screen.clicks.empty() ? "none" : screen.clicks.back();
  }
  // Middle of the 720 x 1280 screen, where both buttons are centred.
  const glm::vec2 center{360, 640};
};

TEST_F(HitTest, TheTopmostElementThatTakesThePointerGetsIt) {
  struct Case {
    const char* what;
    std::function<void(TwoButtons&)> change;
    const char* clicked;
    // Tells the two kinds of "none" apart: a blocked tap is still over the UI, a tap that hits
    // nothing is not.
    bool overUi;
  };
  const Case cases[] = {
      {"the later sibling is on top", [](TwoButtons&) {}, "Over", true},
      {"a non-blocking group lets the pointer through",
       [](TwoButtons& t) { t.overGroup.Get<engine::CanvasGroup>()->blocksRaycasts = false; }, "Under", true},
      {"a non-interactable group still blocks but does nothing",
       [](TwoButtons& t) { t.overGroup.Get<engine::CanvasGroup>()->interactable = false; }, "none", true},
      {"a disabled group component has no effect",
       [](TwoButtons& t) {
         auto* g = t.overGroup.Get<engine::CanvasGroup>();
         // On its own this would send the tap to Under, as in the second case, so a click on Over
         // shows that the disabled component is ignored.
         g->blocksRaycasts = false;
         g->SetEnabled(false);
       },
       "Over", true},
      {"an inactive element is not there", [](TwoButtons& t) { t.over.Object().SetActive(false); }, "Under",
       true},
      {"a disabled image is not a target",
       [](TwoButtons& t) { t.over.Get<engine::Image>()->SetEnabled(false); }, "Under", true},
      {"a non-interactable button blocks what is under it",
       [](TwoButtons& t) { t.over.Get<engine::Button>()->interactable = false; }, "none", true},
      {"a transparent group still blocks",
       [](TwoButtons& t) { t.overGroup.Get<engine::CanvasGroup>()->alpha = 0.f; }, "Over", true},
      {"a child group that ignores its parents blocks again",
       [](TwoButtons& t) {
         t.overGroup.Get<engine::CanvasGroup>()->blocksRaycasts = false;
         // The new group sits on the button itself and cuts it off from OverGroup, whose
         // blocksRaycasts = false would otherwise let the tap through to Under.
         auto* own = t.over.Object().AddComponent<engine::CanvasGroup>();
         own->ignoreParentGroups = true;
       },
       "Over", true},
      {"nothing takes the pointer when both are gone",
       [](TwoButtons& t) {
         t.over.Object().SetActive(false);
         t.under.Object().SetActive(false);
       },
       "none", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reboot();  // each case on its own screen
    TwoButtons screen;
    c.change(screen);
    EXPECT_EQ(TapCentre(screen), c.clicked);
    EXPECT_EQ(engine::IsPointerOverUI(), c.overUi);
  }
}

TEST_F(HitTest, AHigherSortingOrderCanvasIsOnTopAndAMissIsNotOverUi) {
  TwoButtons screen;
  UiNode top = UiNode::Canvas("Top", 5);
  top.Button("TopButton", "top", [&] { screen.clicks.push_back("TopButton"); }).Size(100, 100);
  EXPECT_EQ(TapCentre(screen), "TopButton");
  Tap({360, 1200});  // away from every button
  EXPECT_FALSE(engine::IsPointerOverUI());
  EXPECT_FALSE(engine::IsPointerOverUI(3)) << "a pointer never seen is not over the UI";
}

TEST_F(HitTest, ListenersRunInOrderAndAFailingOneDoesNotStopTheRest) {
  TwoButtons screen;
  auto* button = screen.over.Get<engine::Button>();
  // The listener given to the builder is already registered, so these three are the second to
  // fourth.
  button->AddListener([&] { screen.clicks.push_back("second"); });
  button->AddListener([] { throw std::runtime_error("boom"); });
  button->AddListener([&] { screen.clicks.push_back("fourth"); });
  Tap(center);
  EXPECT_EQ(screen.clicks, (std::vector<std::string>{"Over", "second", "fourth"}));
  EXPECT_TRUE(Log().Contains("a click listener of button 'Over' failed: boom"));
}

TEST_F(HitTest, AClickNeedsTheReleaseOnTheSameButtonAndShowsThePressedLook) {
  TwoButtons screen;
  auto* button = screen.over.Get<engine::Button>();
  // The buttons span y 590 to 690, so the point at y = 1000 used below is outside both.
  Press(center);
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(button->Tint(), button->pressedTint);
  Move({360, 1000});  // slides off; no drag target, so it stays a press
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(button->Tint(), button->normalTint);
  Release({360, 1000});
  EXPECT_TRUE(screen.clicks.empty());

  // Pressed elsewhere, released on the button: not a click either.
  Press({360, 1000});
  Release(center);
  EXPECT_TRUE(screen.clicks.empty());

  button->interactable = false;
  EXPECT_EQ(button->Tint(), button->disabledTint);
}

}  // namespace
