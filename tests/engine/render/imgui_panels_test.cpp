// The developer panels: their values headless, and that ImGui draws them over the picture.
#include <gtest/gtest.h>

#include "engine/render/debug_console.h"
#include "engine/render/frame_rate_display.h"
#include "engine/render/screen_capture.h"
#include "tests/engine/render/render_fixture.h"

namespace {

class ImGuiPanelsTest : public testing_support::RenderFixture {};

TEST_F(ImGuiPanelsTest, FrameRateAndConsoleShowOverThePicture) {
  Start();
  AddCamera({0, 0, 0, 1});
  auto* tools = engine::SceneObject::Create("Tools");
  auto* fps = tools->AddComponent<engine::FrameRateDisplay>();
  auto* console = tools->AddComponent<engine::DebugConsole>();
  console->maxLines = 2;
  engine::Log::Info("one");
  engine::Log::Info("two");
  engine::Log::Error("three");
  for (int i = 0; i < 40; ++i) RunFrame();
  EXPECT_EQ(fps->Text(), "60.0 FPS (16.7 ms)");  // the simulated clock's 60 Hz
  EXPECT_EQ(fps->StatsText(),
            "p50 16.7 ms, p99 16.7 ms, 0 draw calls, 0 triangles");  // a camera that clears only
  ASSERT_EQ(console->Lines().size(), 2u);
  EXPECT_EQ(console->Lines().back().text, "three");
  auto shot = engine::ScreenCapture::CaptureScreen();
  int lit = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) lit += shot->GetPixel(x, y).r + shot->GetPixel(x, y).g > 0.05f ? 1 : 0;
  EXPECT_GT(lit, 100);  // panel backgrounds and text over the black clear
  tools->SetActive(false);
  RunFrame();
  shot = engine::ScreenCapture::CaptureScreen();
  EXPECT_TRUE(testing_support::Near(shot->GetPixel(10, kHeight - 10), {0, 0, 0, 1}));
}

}  // namespace
