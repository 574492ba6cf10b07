// The sun's shadows in each quality setting, the flags that opt renderers out, the light volume
// the casters are culled to, and the rim light.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/blob_shadow.h"
#include "engine/render/light.h"
#include "engine/render/screen_capture.h"
#include "engine/render/shadow_pass.h"
#include "tests/engine/render/render_fixture.h"

using engine::Color;
using engine::ShadowQuality;
using testing_support::Show;

namespace {

// Each test calls Start(), then Build(), then changes flags or settings, then RunFrame(), and only
// then GroundAt(). Start() resets the render settings, so Build() has to come after it.
class ShadowTest : public testing_support::RenderFixture {
 protected:
  // A camera 12 units above the origin looking straight down on a white ground, a sun shining down
  // at 45 degrees towards +z, and a unit cube floating 1 unit above the ground at the origin: its
  // shadow lies on the ground at z 0.5 .. 2.5. A blob shadow stands on the ground at (3, 0, -3).
  void Build() {
    auto& rs = engine::RenderSettings::Current();
    rs.fog = false;
    rs.ambient = rs.ambientGround = {0.3f, 0.3f, 0.3f, 1};
    camera_ = AddCamera({0, 0, 0, 1});
    camera_->GetTransform().SetPosition({0, 12, 0});
    camera_->GetTransform().SetEulerAngles({90, 0, 0});
    camera_->fieldOfView = 60.f;
    ground_ = AddBox(0, Colored({1, 1, 1, 1}, false), {20, 0.2f, 20});
    // The ground box is 0.2 thick, so a centre at y -0.1 puts its top face exactly at y 0.
    ground_->GetTransform().SetPosition({0, -0.1f, 0});
    cube_ = AddBox(0, Colored({1, 0, 0, 1}, false));
    // The cube spans y 1 to 2 and z -0.5 to 0.5. At 45 degrees a point at height h throws its
    // shadow h units towards +z, so the bottom face covers z 0.5 to 1.5 and the top face 1.5 to
    // 2.5.
    cube_->GetTransform().SetPosition({0, 1.5f, 0});
    auto* sun = engine::SceneObject::Create("Sun");
    sun->GetTransform().SetEulerAngles({45, 0, 0});
    auto* light = sun->AddComponent<engine::Light>();
    light->color = {1, 1, 1, 1};
    light->intensity = 1.f;
    auto* walker = engine::SceneObject::Create("Walker");
    walker->GetTransform().SetPosition({3, 0, -3});
    walker->AddComponent<engine::BlobShadow>()->radius = 1.f;
  }

  // Reads the red channel of the last frame at the pixel where a world point appears; the ground
  // is white, so red is the light it receives. It runs no frame itself. The point must lie on the
  // screen, and nothing may stand between it and the camera.
  float GroundAt(glm::vec3 world) {
    glm::vec3 p = camera_->WorldToScreenPoint(world);
    auto shot = engine::ScreenCapture::CaptureScreen();
    return shot->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y)).r;
  }

  // Build() sets these again for every engine. They do not own anything and must not be used after
  // TearDown(), which destroys the engine behind them.
  engine::Camera* camera_ = nullptr;
  engine::MeshRenderer* ground_ = nullptr;
  engine::MeshRenderer* cube_ = nullptr;
};

TEST_F(ShadowTest, EachQualityDarkensOnlyWhatItShould) {
  // The first point is well inside the cube's shadow, and the camera still sees it: its line of
  // sight passes the cube's top (y 2) at z 1.6 * 10 / 12 = 1.33, outside the cube's edge at 0.5.
  // The open point mirrors the blob's in x, so both are seen at the same angle.
  const glm::vec3 underCube{0, 0, 1.6f}, underBlob{3, 0, -3}, open{-3, 0, -3};
  struct Case {
    const char* name;
    ShadowQuality quality;
    bool cubeShadow, blobShadow;
  };
  const Case cases[] = {
      {"map", ShadowQuality::Map, true, false},
      {"blob", ShadowQuality::Blob, false, true},
      {"off", ShadowQuality::Off, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    Build();
    engine::RenderSettings::Current().shadows = c.quality;
    RunFrame();
    const float lit = GroundAt(open), cube = GroundAt(underCube), blob = GroundAt(underBlob);
    EXPECT_GT(lit, 0.9f);  // 0.3 ambient + 0.71 of the sun, clamped
    // Comparing the two booleans checks both directions: a missing shadow fails as well as an
    // unwanted one. In full shadow the ground keeps only the 0.3 ambient, about 0.7 below the lit
    // value, so the margin of 0.3 leaves room for soft edges.
    EXPECT_EQ(cube < lit - 0.3f, c.cubeShadow) << "lit " << lit << ", under the cube " << cube;
    EXPECT_EQ(blob < lit - 0.2f, c.blobShadow) << "lit " << lit << ", under the blob " << blob;
    TearDown();
  }
}

TEST_F(ShadowTest, RenderersCanOptOutOfCastingAndOfReceiving) {
  const glm::vec3 underCube{0, 0, 1.6f}, open{-3, 0, -3};
  for (bool cast : {true, false}) {
    for (bool receive : {true, false}) {
      SCOPED_TRACE(testing::Message() << "cast " << cast << ", receive " << receive);
      Start();
      Build();
      // The quality stays at the value Start() resets it to. The point may darken only when the
      // cube casts and the ground receives, so one of the four combinations gives a shadow.
      cube_->castShadows = cast;
      ground_->receiveShadows = receive;
      RunFrame();
      EXPECT_EQ(GroundAt(underCube) < GroundAt(open) - 0.3f, cast && receive);
      TearDown();
    }
  }
}

TEST_F(ShadowTest, WithoutASunNothingIsShadowed) {
  Start();
  Build();
  // The sun is the one Light that Build() creates, so this search finds it. Both points then have
  // only the ambient light left and must match.
  engine::FindFirstObjectOfType<engine::Light>()->SetEnabled(false);
  RunFrame();
  EXPECT_NEAR(GroundAt({0, 0, 1.6f}), GroundAt({-3, 0, -3}), 1.f / 255.f);
}

TEST(ShadowFitTest, CastersAreCulledToTheViewsLightVolumeNotToTheView) {
  // A camera at the origin looking along +z, the sun behind it shining down and forward.
  engine::CameraView view;
  view.position = {0, 2, 0};
  // glm::perspective expects a camera looking along -z, so z is negated after the translation: the
  // world point (0, 2, 10) becomes (0, 0, -10).
  view.view = glm::scale(glm::mat4(1.f), glm::vec3(1, 1, -1)) *
              glm::inverse(glm::translate(glm::mat4(1.f), view.position));
  view.projection = glm::perspective(glm::radians(60.f), 9.f / 16.f, 0.3f, 500.f);
  const glm::vec3 sun = glm::normalize(glm::vec3(0, -1, 1));
  const engine::ShadowFit fit = engine::FitShadowMap(view, sun, 40.f, 2048);
  struct Case {
    const char* name;
    engine::Bounds box;
    bool casts;
  };
  // The tower shows why the view alone is not enough: its point at y 14, z -12 throws a shadow
  // along (0, -1, 1) to the ground at z 2, in front of the camera. The low box at z -120 moves its
  // shadow only a few units, which never gets near the view.
  const Case cases[] = {
      {"in the view, near", {{0, 1, 10}, {0.5f, 1, 0.5f}}, true},
      {"a tower behind the camera, towards the sun", {{0, 10, -12}, {1, 10, 1}}, true},
      {"beyond the shadow distance", {{0, 1, 150}, {0.5f, 1, 0.5f}}, false},
      {"far to the side", {{80, 1, 20}, {0.5f, 1, 0.5f}}, false},
      {"far behind the camera", {{0, 1, -120}, {0.5f, 1, 0.5f}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::CastsInto(fit, c.box), c.casts) << c.name;
}

TEST(ShadowQualityNames, RoundTripAndRefuseOthers) {
  for (ShadowQuality q : {ShadowQuality::Off, ShadowQuality::Blob, ShadowQuality::Map}) {
    ShadowQuality parsed = ShadowQuality::Map;
    ASSERT_TRUE(engine::ParseShadowQuality(engine::ShadowQualityName(q), parsed));
    EXPECT_EQ(parsed, q);
  }
  ShadowQuality parsed = ShadowQuality::Blob;
  // A refused name, null included, has to leave the output untouched, so the Blob set beforehand
  // is still there at the end.
  EXPECT_FALSE(engine::ParseShadowQuality("high", parsed));
  EXPECT_FALSE(engine::ParseShadowQuality(nullptr, parsed));
  EXPECT_EQ(parsed, ShadowQuality::Blob);
}

class RimLightTest : public testing_support::RenderFixture {};

TEST_F(RimLightTest, LightsTheOutlineOfMaterialsThatAskForIt) {
  // Rim 0 is the control: with black ambient and no light in the scene, whatever shows at the edge
  // with rim 1 comes from the rim term.
  for (float rim : {0.f, 1.f}) {
    SCOPED_TRACE(testing::Message() << "rim " << rim);
    Start();
    auto& rs = engine::RenderSettings::Current();
    rs.fog = false;
    rs.ambient = rs.ambientGround = {0, 0, 0, 1};
    AddCamera({0, 0, 0, 1});
    auto paint = Colored({1, 1, 1, 1}, false);
    paint->SetFloat(engine::Material::kRimLight, rim);
    auto* ball = engine::SceneObject::Create("Ball");
    ball->GetTransform().SetPosition({0, 0, 5});
    ball->AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::Sphere(1.f, 16, 24);
    ball->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(paint);
    RunFrame();
    auto shot = engine::ScreenCapture::CaptureScreen();
    // The ball spans about 30 pixels across the 90-pixel screen: its middle faces the camera.
    Color middle = shot->GetPixel(kWidth / 2, kHeight / 2);
    float edge = 0.f;
    // The brightest pixel from the middle to the right border is taken, so the test does not
    // depend on the exact column of the outline.
    for (int x = kWidth / 2; x < kWidth; ++x) edge = std::max(edge, shot->GetPixel(x, kHeight / 2).r);
    EXPECT_LT(middle.r, 0.05f) << Show(middle);
    if (rim > 0.f)
      EXPECT_GT(edge, 0.3f);
    else
      EXPECT_LT(edge, 0.05f);
    TearDown();
  }
}

}  // namespace
