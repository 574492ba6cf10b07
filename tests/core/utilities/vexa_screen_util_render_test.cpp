// The screenshot utilities on the real OpenGL device (offscreen): sizes and what is in the pictures.
#include <gtest/gtest.h>

#include "../../engine/render/render_fixture.h"
#include "core/boot/static_state.h"
#include "core/utilities/vexa_icon_manager.h"
#include "core/utilities/vexa_screen_util.h"

namespace {

class ScreenshotRender : public testing_support::RenderFixture {
 protected:
  // Static state is cleared before the renderer starts, so nothing left by an earlier test carries
  // over into this one.
  void SetUp() override {
    vexa_detail::ResetAllStatics();
    Start(true);
  }
};

TEST_F(ScreenshotRender, ScreenAndCameraPicturesShowWhatWasDrawn) {
  const engine::Color red{1.f, 0.f, 0.f, 1.f}, blue{0.f, 0.f, 1.f, 1.f};
  AddCamera(red);
  std::shared_ptr<engine::Texture2D> screen, scaled, view;
  // The callbacks write to locals by reference and are called while the frame runs, so these
  // variables must outlive RunFrame.
  VX::VexaScreenUtil::TakeScreenshot([&](auto t) { screen = std::move(t); });
  VX::VexaScreenUtil::TakeScreenshot(100, [&](auto t) { scaled = std::move(t); });
  auto* other = engine::SceneObject::Create("Other")->AddComponent<engine::Camera>();
  other->clearFlags = engine::Camera::ClearFlags::SolidColor;
  other->backgroundColor = blue;
  // Drawn before the main camera, which then covers it with red. The screen picture must therefore
  // be red and this camera's own picture blue, so mixing up the two sources would show.
  other->depth = -1.f;  // under the main camera on screen; captured on its own
  VX::VexaScreenUtil::TakeScreenshot(other, [&](auto t) { view = std::move(t); });
  RunFrame();

  ASSERT_TRUE(screen && scaled && view);
  EXPECT_EQ(screen->Width(), kWidth);
  EXPECT_EQ(screen->Height(), kHeight);
  EXPECT_TRUE(testing_support::Near(screen->GetPixel(kWidth / 2, kHeight / 2), red));
  EXPECT_EQ(scaled->Width(), 56);  // 90 x 100 / 160, rounded
  EXPECT_EQ(scaled->Height(), 100);
  EXPECT_TRUE(testing_support::Near(scaled->GetPixel(10, 10), red));
  EXPECT_EQ(view->Width(), kWidth);
  EXPECT_EQ(view->Height(), kHeight);
  EXPECT_TRUE(testing_support::Near(view->GetPixel(5, 5), blue))
      << testing_support::Show(view->GetPixel(5, 5));
}

TEST_F(ScreenshotRender, DeviceResizeStretchesWithPointSampling) {
  auto source = engine::Texture2D::Create(2, 1);
  source->SetPixel(0, 0, {1.f, 0.f, 0.f, 1.f});
  source->SetPixel(1, 0, {0.f, 1.f, 0.f, 1.f});
  // Pixel edits are applied before Resize reads the texture through the device.
  source->Apply();
  auto big = VX::VexaIconManager::Resize(*source, 4, 2);
  ASSERT_EQ(big->Width(), 4);
  // Each source pixel covers two output columns: x = 0 and 1 are red, x = 2 and 3 are green.
  // Smooth filtering would blend the middle columns; x = 1 has its centre at 0.75 source pixels
  // and would come out a quarter green.
  for (int x = 0; x < 4; ++x)
    EXPECT_TRUE(testing_support::Near(
        big->GetPixel(x, 1), x < 2 ? engine::Color{1.f, 0.f, 0.f, 1.f} : engine::Color{0.f, 1.f, 0.f, 1.f}))
        << x << ": " << testing_support::Show(big->GetPixel(x, 1));
}

}  // namespace
