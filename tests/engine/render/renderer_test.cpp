// The OpenGL device through the offscreen driver: what lands in which pixel.
#include <gtest/gtest.h>

#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen_capture.h"
#include "tests/engine/render/render_fixture.h"

using engine::Color;
using testing_support::Near;
using testing_support::Show;

namespace {

// The fixture has no SetUp(), so each test calls Start() itself before it creates objects;
// harness_, the window and the render system exist only after that call.
class RendererTest : public testing_support::RenderFixture {};

TEST_F(RendererTest, BackgroundAndObjectColoursLandWhereExpected) {
  Start();
  AddCamera({0.1f, 0.2f, 0.3f, 1});
  // The unit box spans z 4.5 to 5.5 on the view axis, so it covers the middle of the screen and
  // leaves the corners to the clear colour.
  AddBox(5, Colored({1, 0, 0, 1}));
  RunFrame();
  auto shot = engine::ScreenCapture::CaptureScreen();
  // The size is asserted before any pixel is read, because GetPixel throws for a position outside
  // the picture.
  ASSERT_EQ(shot->Width(), kWidth);
  ASSERT_EQ(shot->Height(), kHeight);
  EXPECT_EQ(shot->Format(), engine::TextureFormat::RGB24);
  Color corner = shot->GetPixel(0, 0), top = shot->GetPixel(kWidth - 1, kHeight - 1);
  Color centre = shot->GetPixel(kWidth / 2, kHeight / 2);
  // Near() compares red, green and blue within 2/255 and ignores alpha. The tolerance is needed
  // because 8 bits can't hold the colour exactly: 0.1 * 255 is 25.5.
  EXPECT_TRUE(Near(corner, {0.1f, 0.2f, 0.3f, 1})) << Show(corner);
  EXPECT_TRUE(Near(top, {0.1f, 0.2f, 0.3f, 1})) << Show(top);
  EXPECT_TRUE(Near(centre, {1, 0, 0, 1})) << Show(centre);
}

// The device keeps what it read of a material until the material changes: every change shows in
// the next frame, whichever way it was made.
TEST_F(RendererTest, AMaterialChangedAfterItWasDrawnDrawsItsNewLook) {
  Start();
  AddCamera({0, 0, 0, 1});
  auto material = Colored({1, 0, 0, 1});
  AddBox(5, material);
  // Each call renders a new frame and then reads it, so a material change made between two calls
  // has to show in the second. The Show(centre()) in a message runs only when the check fails, and
  // then draws one more frame.
  const auto centre = [&] {
    RunFrame();
    return engine::ScreenCapture::CaptureScreen()->GetPixel(kWidth / 2, kHeight / 2);
  };
  EXPECT_TRUE(Near(centre(), {1, 0, 0, 1}));
  material->SetBaseColor({0, 1, 0, 1});
  EXPECT_TRUE(Near(centre(), {0, 1, 0, 1})) << Show(centre());
  // Emission is added to the base colour, not mixed with it: green (0, 1, 0) plus blue (0, 0, 1)
  // gives (0, 1, 1).
  material->SetColor(engine::Material::kEmission, {0, 0, 1, 1});
  EXPECT_TRUE(Near(centre(), {0, 1, 1, 1})) << Show(centre());
  material->unlit = false;  // lit, in the dark: emission only
  // Both ambient colours have to be black, since a side face takes half of each; with either one
  // left on, the green base would still show next to the blue emission.
  engine::RenderSettings::Current().ambient = engine::RenderSettings::Current().ambientGround = {0, 0, 0, 1};
  EXPECT_TRUE(Near(centre(), {0, 0, 1, 1})) << Show(centre());
}

TEST_F(RendererTest, LightingAddsAmbientSunAndPointLights) {
  // A box face looking straight at the camera (normal -z) under each light set-up.
  struct Case {
    const char* name;
    Color ambient;        // from the sky (a face looking up)
    Color ambientGround;  // from the ground (a face looking down); a side face gets half of each
    bool sun;             // a white sun shining along +z, straight onto the face
    bool point;           // a white point light between camera and face
    float expectedRed;    // base colour red 0.5
  };
  // The expected red is the base 0.5 times the sum of the light. Ambient only: 0.5 * 0.4 = 0.2.
  // Sky and ground: 0.5 * (0.6 + 0.2) / 2 = 0.2. With the sun met head-on: 0.5 * (0.4 + 1) = 0.7,
  // which stays below 1, so no clamping hides an error.
  const Case cases[] = {
      {"ambient only", {0.4f, 0.4f, 0.4f, 1}, {0.4f, 0.4f, 0.4f, 1}, false, false, 0.2f},
      {"sky and ground ambient meet on a side face",
       {0.6f, 0.6f, 0.6f, 1},
       {0.2f, 0.2f, 0.2f, 1},
       false,
       false,
       0.2f},
      {"ambient and sun", {0.4f, 0.4f, 0.4f, 1}, {0.4f, 0.4f, 0.4f, 1}, true, false, 0.7f},
      {"no light", {0, 0, 0, 1}, {0, 0, 0, 1}, false, false, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    auto& rs = engine::RenderSettings::Current();
    rs.ambient = c.ambient;
    rs.ambientGround = c.ambientGround;
    // Without fog the pixel holds the lighting sum alone, whatever the distance of the face.
    rs.fog = false;
    AddCamera({0, 0, 0, 1});
    AddBox(5, Colored({0.5f, 0.5f, 0.5f, 1}, false), glm::vec3(4, 4, 1));
    if (c.sun) {
      auto* sun = engine::SceneObject::Create("Sun")->AddComponent<engine::Light>();
      sun->color = {1, 1, 1, 1};
      sun->intensity = 1.f;
    }
    RunFrame();
    Color centre = engine::ScreenCapture::CaptureScreen()->GetPixel(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(centre.r, c.expectedRed, 2.f / 255.f) << Show(centre);
    // Each case gets a fresh engine. TearDown() closes the engine before its window and resets the
    // render settings, so no light or colour reaches the next case; the framework's own TearDown()
    // then serves the last Start() below.
    TearDown();
  }
  // A point light adds light that fades with distance: some, but less than at its own position.
  Start();
  engine::RenderSettings::Current().ambient = {0, 0, 0, 1};
  engine::RenderSettings::Current().ambientGround = {0, 0, 0, 1};
  engine::RenderSettings::Current().fog = false;
  AddCamera({0, 0, 0, 1});
  AddBox(5, Colored({1, 1, 1, 1}, false), glm::vec3(4, 4, 1));
  auto* lamp = engine::SceneObject::Create("Lamp");
  // The front face is at z 4.5, so the lamp at 2.5 is 2 units away from it, half its range of 4.
  // The base colour is white, so the pixel shows the light itself.
  lamp->GetTransform().SetPosition({0, 0, 2.5f});
  auto* point = lamp->AddComponent<engine::Light>();
  point->type = engine::Light::Type::Point;
  point->color = {1, 1, 1, 1};
  point->range = 4.f;
  RunFrame();
  Color lit = engine::ScreenCapture::CaptureScreen()->GetPixel(kWidth / 2, kHeight / 2);
  EXPECT_NEAR(lit.r, 0.25f, 3.f / 255.f) << Show(lit);  // (1 - 2 / 4)^2 of a head-on face
  // With the lamp off and both ambients black the face has to go dark, which proves that the 0.25
  // came from the lamp alone.
  point->SetEnabled(false);
  RunFrame();
  EXPECT_NEAR(engine::ScreenCapture::CaptureScreen()->GetPixel(kWidth / 2, kHeight / 2).r, 0.f, 1.f / 255.f);
}

TEST_F(RendererTest, TransparentObjectsBlendOverOpaqueOnesInFrontOfThem) {
  Start();
  AddCamera({0, 0, 0, 1});
  AddBox(8, Colored({0, 0, 1, 1}), glm::vec3(3, 3, 1));
  // Only the alpha of the base colour makes this material transparent; no other setting is
  // changed. The result is 0.5 * red + (1 - 0.5) * blue = (0.5, 0, 0.5). If the red were drawn
  // first it would blend with the black clear instead, and the blue would be lost or would cover
  // it.
  AddBox(4, Colored({1, 0, 0, 0.5f}));  // half-transparent red in front of the blue
  RunFrame();
  Color centre = engine::ScreenCapture::CaptureScreen()->GetPixel(kWidth / 2, kHeight / 2);
  EXPECT_TRUE(Near(centre, {0.5f, 0, 0.5f, 1}, 3.f / 255.f)) << Show(centre);
}

TEST_F(RendererTest, SkyGradientRunsFromHorizonAtTheBottomToTopColour) {
  Start();
  auto& rs = engine::RenderSettings::Current();
  rs.skyTop = {0, 0, 1, 1};
  rs.skyHorizon = {1, 1, 1, 1};
  AddCamera({0, 0, 0, 1})->clearFlags = engine::Camera::ClearFlags::Sky;
  RunFrame();
  auto shot = engine::ScreenCapture::CaptureScreen();
  // Row 0 is the bottom of the picture. The wider tolerance of 4/255 allows for the end rows being
  // sampled slightly inside the gradient and not at its very ends.
  EXPECT_TRUE(Near(shot->GetPixel(5, 0), {1, 1, 1, 1}, 4.f / 255.f)) << Show(shot->GetPixel(5, 0));
  EXPECT_TRUE(Near(shot->GetPixel(5, kHeight - 1), {0, 0, 1, 1}, 4.f / 255.f))
      << Show(shot->GetPixel(5, kHeight - 1));
}

TEST_F(RendererTest, CameraCaptureRendersOneCameraAtTheAskedSizeAndRestoresItsTarget) {
  Start();
  auto* cam = AddCamera({0, 1, 0, 1});
  AddBox(5, Colored({1, 0, 0, 1}));
  RunFrame();
  auto shot = engine::ScreenCapture::CaptureCamera(*cam, 64, 32);
  ASSERT_EQ(shot->Width(), 64);
  ASSERT_EQ(shot->Height(), 32);
  EXPECT_EQ(shot->Format(), engine::TextureFormat::RGB24);
  // A target left on the camera would keep later frames from reaching the screen.
  EXPECT_EQ(cam->targetTexture, nullptr);
  EXPECT_TRUE(Near(shot->GetPixel(0, 0), {0, 1, 0, 1})) << Show(shot->GetPixel(0, 0));
  EXPECT_TRUE(Near(shot->GetPixel(32, 16), {1, 0, 0, 1})) << Show(shot->GetPixel(32, 16));
}

TEST_F(RendererTest, ParticlesDrawOverTheBackground) {
  Start();
  AddCamera({0, 0, 0, 1});
  auto* o = engine::SceneObject::Create("Sparks");
  o->GetTransform().SetPosition({0, 0, 4});
  auto* ps = o->AddComponent<engine::ParticleSystem>();
  // Speed 0 keeps the particle on the view axis. Its size stays between 2 and 1 and both colours
  // are equal, so the centre pixel is the same whatever the particle's age.
  ps->startSpeed = 0.f;
  ps->startSize = 2.f;
  ps->endSize = 1.f;
  ps->startColor = ps->endColor = {1, 1, 0, 1};
  ps->Emit(1);
  RunFrame();
  Color centre = engine::ScreenCapture::CaptureScreen()->GetPixel(kWidth / 2, kHeight / 2);
  EXPECT_TRUE(Near(centre, {1, 1, 0, 1})) << Show(centre);
}

TEST_F(RendererTest, OverlayQuadsAndTextDrawInScreenPixelsAfterTheCameras) {
  Start();
  AddCamera({0, 0, 0, 1});
  AddBox(5, Colored({1, 0, 0, 1}));
  auto id = engine::Graphics::OverlayPass().Subscribe([] {
    engine::Graphics::DrawRect({10, 20}, {30, 40}, {0, 1, 0, 1});
    engine::Graphics::DrawText("W", {40, 100}, 30, {1, 1, 1, 1});
  });
  RunFrame();
  // The subscription is taken back by its id, so that the callback does not draw in frames that
  // come later.
  engine::Graphics::OverlayPass().Unsubscribe(id);
  auto shot = engine::ScreenCapture::CaptureScreen();
  EXPECT_TRUE(Near(shot->GetPixel(20, 30), {0, 1, 0, 1})) << Show(shot->GetPixel(20, 30));
  // Column 9 is the one just left of the rectangle's edge at x 10, so a shift of a single pixel to
  // the left would show here.
  EXPECT_TRUE(Near(shot->GetPixel(9, 30), {0, 0, 0, 1})) << Show(shot->GetPixel(9, 30));
  int lit = 0;
  // Green is counted because the red box has none, so within these 30 x 25 pixels only the white
  // letter can pass the 0.5 limit.
  for (int y = 100; y < 125; ++y)
    for (int x = 40; x < 70; ++x) lit += shot->GetPixel(x, y).g > 0.5f ? 1 : 0;
  EXPECT_GT(lit, 20);  // the letter's strokes
  glm::vec2 size = engine::Graphics::MeasureText("WW", 30);
  EXPECT_GT(size.x, 30.f);
  EXPECT_GE(size.y, 30.f);  // at least the letter height
}

}  // namespace
