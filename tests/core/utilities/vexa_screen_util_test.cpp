/*
 * Requests screenshots of the screen or of one camera and checks when the callback comes, how
 * often, and with what size and format. A request only queues work: the callback arrives while a
 * later RunFrame runs, so each test asks first, runs frames and then looks at what the callback
 * stored. Camera requests go through a temporary scene object that must be gone afterwards. The
 * screen size is global input state, so the fixture sets a portrait size and puts the old one
 * back. The last test covers the texture resize on its own.
 */
#include "core/utilities/vexa_screen_util.h"

#include <gtest/gtest.h>

#include "core/utilities/vexa_icon_manager.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "support/core_fixture.h"

namespace {

using VX::VexaScreenUtil;

class ScreenshotTest : public testing_support::CoreFixture {
 protected:
  void SetUp() override { engine::Input::SetScreenSize({1080, 1920}); }
  // The old size goes back before the base fixture tears down.
  void TearDown() override {
    engine::Input::SetScreenSize(saved_);
    CoreFixture::TearDown();
  }
  // Read when the fixture is constructed, which is before SetUp changes the size.
  glm::ivec2 saved_ = engine::Input::ScreenSize();
};

TEST_F(ScreenshotTest, ScreenCaptureArrivesAtTheEndOfTheFrameScaledToFitMaxSize) {
  struct Case {
    int maxSize;
    int width, height;
    engine::TextureFormat format;
  };
  // With a limit of 512 the longer side becomes 512 and the width 1080 x 512 / 1920 = 288. Zero
  // means no limit, and 1920 already fits, so both keep the full size and the RGB24 format; only
  // the scaled picture is RGBA32.
  for (const Case& c :
       {Case{512, 288, 512, engine::TextureFormat::RGBA32}, Case{0, 1080, 1920, engine::TextureFormat::RGB24},
        Case{1920, 1080, 1920, engine::TextureFormat::RGB24}}) {
    std::shared_ptr<engine::Texture2D> shot;
    VexaScreenUtil::TakeScreenshot(c.maxSize,
                                   [&](std::shared_ptr<engine::Texture2D> t) { shot = std::move(t); });
    EXPECT_EQ(shot, nullptr) << "not before the frame has been drawn";
    RunFrame();
    ASSERT_NE(shot, nullptr) << c.maxSize;
    EXPECT_EQ(shot->Width(), c.width) << c.maxSize;
    EXPECT_EQ(shot->Height(), c.height) << c.maxSize;
    EXPECT_EQ(shot->Format(), c.format) << c.maxSize;
    EXPECT_FALSE(shot->MipChain());
  }
}

TEST_F(ScreenshotTest, CameraCaptureRendersOnceAtScreenSizeInTheNextLateUpdate) {
  auto* camera = engine::SceneObject::Create("cam")->AddComponent<engine::Camera>();
  std::shared_ptr<engine::Texture2D> shot;
  int calls = 0;
  VexaScreenUtil::TakeScreenshot(camera, [&](std::shared_ptr<engine::Texture2D> t) {
    shot = std::move(t);
    ++calls;
  });
  // Taken as a Ref while the request is pending, so its removal can be checked after the callback.
  engine::Ref<engine::SceneObject> holder = engine::FindObjectByName("QoScreenshot");
  ASSERT_TRUE(holder);
  engine::Input::SetScreenSize({720, 1280});  // the size at the request counts
  RunFrame();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->Width(), 1080);
  EXPECT_EQ(shot->Height(), 1920);
  EXPECT_EQ(shot->Format(), engine::TextureFormat::RGB24);
  EXPECT_EQ(camera->targetTexture, nullptr) << "the camera draws to the screen again";
  RunFrames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(holder) << "the helper object is gone";
}

TEST_F(ScreenshotTest, NoCameraStillAnswersOnceAndCleansUp) {
  int calls = 0;
  // Starts non-null, so a null at the end proves that the callback delivered it.
  std::shared_ptr<engine::Texture2D> shot = engine::Texture2D::Create(1, 1);
  VexaScreenUtil::TakeScreenshot(nullptr, [&](std::shared_ptr<engine::Texture2D> t) {
    shot = std::move(t);
    ++calls;
  });
  RunFrames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(shot, nullptr);
  EXPECT_EQ(engine::FindObjectByName("QoScreenshot"), nullptr);
}

TEST_F(ScreenshotTest, DeviceResizeMakesADefaultFormatTextureAndLeavesTheSourcePointSampled) {
  auto source = engine::Texture2D::Create(8, 4);
  source->SetFilterMode(engine::FilterMode::Bilinear);
  auto resized = VX::VexaIconManager::Resize(*source, 3, 5);
  ASSERT_NE(resized, nullptr);
  EXPECT_EQ(resized->Width(), 3);
  EXPECT_EQ(resized->Height(), 5);
  EXPECT_EQ(resized->Format(), engine::kDefaultTextureFormat);
  // Resize switches the source itself to point filtering and does not restore it, so a caller that
  // needs Bilinear must set it again.
  EXPECT_EQ(source->GetFilterMode(), engine::FilterMode::Point);
}

}  // namespace
