// The drawn icons: shapes with soft edges on a clear background, made once, and what the screens'
// icon helper puts where a coin or a gem is asked for.
#include <gtest/gtest.h>

#include "content/screens/icon_art.h"
#include "content/screens/screen_style.h"
#include "engine/ui/image.h"
#include "support/engine_fixture.h"

namespace {

using content::screens::IconArt;
using content::screens::IconTexture;

TEST(IconArtTest, EveryIconIsAShapeOnAClearBackgroundMadeOnce) {
  for (IconArt art :
       {IconArt::Coin, IconArt::Gem, IconArt::Chest, IconArt::GoldChest, IconArt::Pause, IconArt::Settings}) {
    SCOPED_TRACE(static_cast<int>(art));
    auto t = IconTexture(art);
    ASSERT_EQ(t->Width(), 128);
    EXPECT_EQ(t, IconTexture(art));
    int opaque = 0, soft = 0;
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        float a = t->GetPixel(x, y).a;
        opaque += a > 0.99f;
        soft += a > 0.05f && a < 0.95f;
      }
    EXPECT_EQ(t->GetPixel(0, 0).a, 0.f);
    EXPECT_EQ(t->GetPixel(127, 127).a, 0.f);
    EXPECT_GT(opaque, 128 * 128 / 10);      // a real shape, not a speck
    EXPECT_LT(opaque, 128 * 128 * 9 / 10);  // and not the square
    EXPECT_GT(soft, 40);                    // anti-aliased edges
  }
  // The coin is round: its middle and the top of its rim are gold, the square's corner regions clear.
  auto coin = IconTexture(IconArt::Coin);
  EXPECT_GT(coin->GetPixel(64, 64).a, 0.99f);
  EXPECT_GT(coin->GetPixel(64, 64 + 50).a, 0.99f);
  EXPECT_EQ(coin->GetPixel(64 + 46, 64 + 46).a, 0.f);
  EXPECT_GT(coin->GetPixel(64, 64).r, coin->GetPixel(64, 64).b + 0.4f);  // gold, not grey
}

class IconHelperTest : public testing_support::EngineFixture {};

TEST_F(IconHelperTest, CoinAndGemColoursDrawTheirShapesOthersStayPlain) {
  engine::UiNode canvas = engine::UiNode::Canvas("Canvas", 0);
  using namespace content::screens;
  auto* coin = Icon(canvas, "Coin", kCoin, 48).Get<engine::Image>();
  auto* gem = Icon(canvas, "Gem", kGem, 48).Get<engine::Image>();
  auto* plain = Icon(canvas, "Plain", kPrimary, 48).Get<engine::Image>();
  EXPECT_EQ(coin->texture, IconTexture(IconArt::Coin));
  EXPECT_EQ(gem->texture, IconTexture(IconArt::Gem));
  EXPECT_EQ(coin->color, kWhite);  // the texture's own colours
  EXPECT_EQ(plain->texture, nullptr);
  EXPECT_EQ(plain->color, kPrimary);
  EXPECT_FALSE(coin->raycastTarget);
}

}  // namespace
