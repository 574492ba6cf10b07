// The UI drawn by the real renderer (OpenGL on the offscreen driver), read back pixel by pixel.
#include <gtest/gtest.h>

#include "engine/render/render_fixture.h"
#include "engine/render/screen_capture.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_builder.h"

namespace {

using engine::Color;
using engine::UiNode;

class UiRender : public testing_support::RenderFixture {
 protected:
  // The screen is 90 x 160 pixels: the 720 x 1280 layout at an eighth of its size.
  Color At(int x, int y) {
    // Takes a new capture on each call, so it has to come after the RunFrame whose result is
    // wanted. y counts up from the bottom.
    auto shot = engine::ScreenCapture::CaptureScreen();
    return shot->GetPixel(x, y);
  }
};

TEST_F(UiRender, PanelsButtonsGroupsAndClipsReachTheScreen) {
  Start();
  AddCamera({0, 0, 1, 1});
  UiNode canvas = UiNode::Canvas("Canvas");
  // Stretch fills the parent first; SetAnchors then narrows the panel to the left half of the
  // screen.
  canvas.Panel("Left", {1, 0, 0, 1}).Stretch().Rect().SetAnchors({0, 0}, {0.5f, 1});
  canvas.Panel("Faded", {1, 1, 1, 1}).Stretch().Group(0.5f).Rect().SetAnchors({0.5f, 0}, {1, 0.25f});
  UiNode list = canvas.ScrollList("List", engine::ScrollLayout::Vertical).Stretch();
  list.Rect().SetAnchors({0.5f, 0.5f}, {1, 1});
  // Fully transparent, so the list's own backing does not tint the pixels read below.
  list.Get<engine::Image>()->color = {0, 0, 0, 0};
  // 2000 units are 250 pixels, against 80 for the list. Unclipped, the row would hang from the top
  // edge past the bottom of the screen and turn the pixel at (70, 60) green.
  list.Content().Panel("Row", {0, 1, 0, 1}).Size(0, 2000);  // far taller than the list: clipped
  list.Get<engine::ScrollList>()->padding = {0, 0, 0, 0};
  list.Get<engine::ScrollList>()->Layout();
  RunFrame();

  EXPECT_TRUE(testing_support::Near(At(20, 80), {1, 0, 0, 1})) << testing_support::Show(At(20, 80));
  EXPECT_TRUE(testing_support::Near(At(70, 20), {0.5f, 0.5f, 1, 1}, 4.f / 255))
      << "white at half over blue: " << testing_support::Show(At(70, 20));
  EXPECT_TRUE(testing_support::Near(At(70, 120), {0, 1, 0, 1})) << testing_support::Show(At(70, 120));
  EXPECT_TRUE(testing_support::Near(At(70, 60), {0, 0, 1, 1}))
      << "the list clips its row: " << testing_support::Show(At(70, 60));
}

TEST_F(UiRender, TextIsDrawnWhereItWasLaidOut) {
  Start();
  AddCamera({0, 0, 0, 1});
  UiNode canvas = UiNode::Canvas("Canvas");
  canvas.Label("Title", "ЖЖЖ", 400, {1, 1, 1, 1}).Stretch().Align(engine::TextAlign::MiddleCenter);
  RunFrame();
  // Captured once, because At would take a new capture for each of the 14400 pixels.
  auto shot = engine::ScreenCapture::CaptureScreen();
  int lit = 0, litLeft = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (shot->GetPixel(x, y).r > 0.5f) {
        ++lit;
        if (x < kWidth / 2) ++litLeft;
      }
  EXPECT_GT(lit, 200) << "the letters are drawn";
  // Centred text has about half of its lit pixels left of the middle. The cast avoids an integer
  // division, which would cut the share down to 0.
  EXPECT_NEAR(static_cast<double>(litLeft) / lit, 0.5, 0.15) << "and centred";
}

}  // namespace
