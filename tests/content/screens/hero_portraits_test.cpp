// Hero portraits: rendered once from each hero's model with a clear background, the stage gone
// by the end of the frame; nothing without a drawing device.
#include <gtest/gtest.h>

#include "content/models/models.h"
#include "content/screens/hero_portraits.h"
#include "tests/engine/render/render_fixture.h"

namespace {

using content::screens::HeroPortrait;
using content::screens::kPortraitPixels;

class HeroPortraitsTest : public testing_support::RenderFixture {};

TEST_F(HeroPortraitsTest, WithoutADrawingDeviceThereIsNoPortrait) {
  Start(false);
  content::RegisterModelTemplates();
  EXPECT_EQ(HeroPortrait(0), nullptr);
}

TEST_F(HeroPortraitsTest, EachHeroIsRenderedOnceFromItsOwnModel) {
  Start(true);
  content::RegisterModelTemplates();
  EXPECT_EQ(HeroPortrait(-1), nullptr);
  EXPECT_EQ(HeroPortrait(content::kHeroModelCount), nullptr);
  auto knight = HeroPortrait(0), ranger = HeroPortrait(1);
  ASSERT_TRUE(knight && ranger);
  EXPECT_EQ(HeroPortrait(0), knight);
  ASSERT_EQ(knight->Width(), kPortraitPixels);
  // The hero in the middle on a clear background; the knight's tunic is blue, the ranger's green.
  auto count = [](const engine::Texture2D& t, auto test) {
    int n = 0;
    for (const engine::Color& c : t.GetPixels()) n += test(c) ? 1 : 0;
    return n;
  };
  const auto blue = [](const engine::Color& c) { return c.a > 0.9f && c.b > c.r + 0.2f && c.b > c.g; };
  const auto green = [](const engine::Color& c) {
    return c.a > 0.9f && c.g > c.r + 0.2f && c.g > c.b + 0.1f;
  };
  EXPECT_EQ(knight->GetPixel(0, 0).a, 0.f);
  EXPECT_GT(knight->GetPixel(kPortraitPixels / 2, kPortraitPixels / 2).a, 0.9f);
  EXPECT_GT(count(*knight, blue), 500);
  EXPECT_GT(count(*ranger, green), 500);
  EXPECT_LT(count(*ranger, blue), count(*knight, blue) / 4);
  RunFrame();
  EXPECT_EQ(engine::FindObjectByName("HeroPortraitStage"), nullptr);
}

}  // namespace
