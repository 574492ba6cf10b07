/*
 * Checks that a panel moved aside in the editor snaps back onto its anchors on its first frame,
 * and that its image is switched off only if asked. The test builds the object by hand, sets the
 * flag before any frame runs, then compares the layout before and after. It runs once with the
 * flag false and once with it true.
 */
#include "game/ui/ui_panel_center_on_start.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "support/core_fixture.h"

namespace {

using KO::Scripts::Ui::UiPanelCenterOnStart;

class PanelCenterTest : public testing_support::CoreFixture, public testing::WithParamInterface<bool> {};

TEST_P(PanelCenterTest, FillsItsAnchorsWhenItStarts) {
  const bool disableImage = GetParam();
  auto* panel = engine::SceneObject::Create("ShopPanel");
  auto* rect = panel->AddComponent<engine::RectTransform>();
  rect->SetAnchors({0.1f, 0.2f}, {0.9f, 0.8f});
  rect->offsetMin = {300.f, -40.f};  // moved aside while being edited
  rect->offsetMax = {900.f, 25.f};
  auto* image = panel->AddComponent<engine::Image>();
  auto* centre = panel->AddComponent<UiPanelCenterOnStart>();
  EXPECT_TRUE(centre->disableImageOnStart) << "the image goes unless told otherwise";
  centre->disableImageOnStart = disableImage;
  EXPECT_EQ(rect->offsetMin, glm::vec2(300.f, -40.f)) << "it acts when it starts, not when created";

  RunFrame();
  // Zero offsets put the panel's edges exactly on its anchors, here from 10% to 90% of the
  // parent's width and 20% to 80% of its height.
  EXPECT_EQ(rect->offsetMin, glm::vec2(0.f));
  EXPECT_EQ(rect->offsetMax, glm::vec2(0.f));
  EXPECT_EQ(rect->anchorMin, glm::vec2(0.1f, 0.2f)) << "the anchors stay as laid out";
  EXPECT_EQ(rect->anchorMax, glm::vec2(0.9f, 0.8f));
  EXPECT_EQ(image->Enabled(), !disableImage);

  // Once only: a later change of layout is left alone.
  rect->offsetMax = {10.f, 10.f};
  RunFrames(3);
  EXPECT_EQ(rect->offsetMax, glm::vec2(10.f));
}

INSTANTIATE_TEST_SUITE_P(DisableImage, PanelCenterTest, testing::Bool());

}  // namespace
