// The splash clip's frames, painted straight into textures on the CPU.
#include "content/splash/splash_clip.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/texture2d.h"

namespace {

using engine::Color;
using engine::Texture2D;

// Counts the pixels for which the predicate holds, so a test can bound an area without naming
// single pixels.
int CountWhere(const Texture2D& t, auto predicate) {
  int n = 0;
  for (const Color& c : t.GetPixels())
    if (predicate(c)) ++n;
  return n;
}

// Compares colours as bytes, because the RGB24 target keeps a byte per channel and a float such as
// 0.3 need not come back exactly. Alpha is not compared.
bool Same(const Color& a, const Color& b) {
  return Texture2D::ToByte(a.r) == Texture2D::ToByte(b.r) &&
         Texture2D::ToByte(a.g) == Texture2D::ToByte(b.g) && Texture2D::ToByte(a.b) == Texture2D::ToByte(b.b);
}

// These are lower bounds only, so pure white passes as well. Counting letters this way needs a
// background that fails the test; the blue (0.1, 0.3, 0.7) and the black both fail on red.
bool Cream(const Color& c) {
  return c.r > 0.9f && c.g > 0.85f && c.b > 0.75f;
}

TEST(SplashClipTest, IsATwoSecondCard) {
  auto clip = content::MakeSplashClip();
  EXPECT_EQ(clip->Name(), "SplashClip");
  EXPECT_EQ(clip->Width(), content::kSplashClipWidth);
  EXPECT_EQ(clip->Height(), content::kSplashClipHeight);
  // Sixty frames over 2.0 seconds make 30 a second, and the last index is 59.
  EXPECT_EQ(clip->FrameCount(), 60);
  EXPECT_DOUBLE_EQ(clip->Length(), 2.0);
}

// The background is the colour given; the title appears over it and the last frame holds the card.
class SplashClipColours : public ::testing::TestWithParam<Color> {};

TEST_P(SplashClipColours, TitleRisesOverTheGivenBackground) {
  const Color background = GetParam();
  auto clip = content::MakeSplashClip(background);
  auto target = Texture2D::Create(clip->Width(), clip->Height(), engine::TextureFormat::RGB24, false);
  const int all = clip->Width() * clip->Height();

  clip->Draw(0, *target);
  EXPECT_EQ(CountWhere(*target, [&](const Color& c) { return Same(c, background); }), all)
      << "the first frame is the plain card";

  clip->Draw(59, *target);
  // Kept for the comparison at the end, since the loop below redraws the same target.
  const auto last = target->GetPixels();
  for (auto [x, y] : {std::pair{0, 0}, {clip->Width() - 1, clip->Height() - 1}, {clip->Width() / 2, 5}}) {
    SCOPED_TRACE(testing::Message() << x << ", " << y);
    EXPECT_TRUE(Same(target->GetPixel(x, y), background));
  }
  // The cream pixels must cover more than a fiftieth of the card and less than a quarter.
  const int title = CountWhere(*target, Cream);
  EXPECT_GT(title, all / 50) << "the letters are drawn";
  EXPECT_LT(title, all / 4);
  EXPECT_FALSE(Cream(target->GetPixel(clip->Width() / 2, clip->Height() - 5))) << "only in the middle band";

  // Frames in between are all different; the end holds still.
  std::vector<std::uint8_t> previous(target->RawData().begin(), target->RawData().end());
  // The first comparison is frame 1 against frame 59, then each frame against the one before. That
  // makes 59 comparisons, so at most 9 may find no change.
  int changes = 0;
  for (int frame = 1; frame < 60; ++frame) {
    clip->Draw(frame, *target);
    std::vector<std::uint8_t> now(target->RawData().begin(), target->RawData().end());
    if (now != previous) ++changes;
    previous = std::move(now);
  }
  EXPECT_GE(changes, 50);
  // Going back from 59 to 55 must give the same pixels, so a frame depends on its index and not on
  // what the target held.
  clip->Draw(55, *target);
  EXPECT_EQ(target->GetPixels(), last);
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, SplashClipColours,
                         ::testing::Values(content::kSplashColor, Color{0.1f, 0.3f, 0.7f, 1},
                                           Color{0, 0, 0, 1}));

// Landscape, portrait and a tiny 7 x 3 target. RGBA32 is used because it stores alpha, which must
// be exactly 1 in each pixel.
TEST(SplashClipTest, FillsATargetOfAnySize) {
  auto clip = content::MakeSplashClip();
  for (auto [w, h] : {std::pair{160, 90}, {90, 160}, {7, 3}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    Texture2D target(w, h, engine::TextureFormat::RGBA32, false);
    clip->Draw(59, target);
    EXPECT_EQ(CountWhere(target, [](const Color& c) { return c.a == 1.f; }), w * h) << "opaque everywhere";
    EXPECT_TRUE(Same(target.GetPixel(0, 0), content::kSplashColor));
  }
}

}  // namespace
