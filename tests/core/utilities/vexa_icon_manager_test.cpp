#include "core/utilities/vexa_icon_manager.h"
#include "core/utilities/texture_resampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace VX {

struct VexaIconManagerTestAccess {
  static engine::Color GetPixel(const engine::Texture2D& tex, float x, float y) {
    return VexaIconManager::getPixel(tex, x, y);
  }
};

namespace {

using engine::Color;
using engine::Texture2D;
using Filter = VexaIconManager::ImageFilterMode;

// The resampling definition written out directly on float colours, as an oracle for the
// optimised resampler. Indices past the last column or row (enlarging) take the last one.
std::shared_ptr<Texture2D> ResizeByDefinition(const Texture2D& source, Filter filter, float scale) {
  const std::vector<Color> p = source.GetPixels();
  const int w = source.Width();
  const int h = source.Height();
  const int nw = static_cast<int>(std::nearbyint(static_cast<float>(w) * scale));
  const int nh = static_cast<int>(std::nearbyint(static_cast<float>(h) * scale));
  const auto at = [&](int col, int row) {
    return p[static_cast<std::size_t>(std::min(row, h - 1) * w + std::min(col, w - 1))];
  };
  const auto lerp = [](const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  };
  std::vector<Color> out(static_cast<std::size_t>(nw * nh));
  for (int i = 0; i < nw * nh; ++i) {
    const int ox = i % nw;
    const int oy = i / nw;
    const float cx = static_cast<float>(ox) / static_cast<float>(nw) * static_cast<float>(w);
    const float cy = static_cast<float>(oy) / static_cast<float>(nh) * static_cast<float>(h);
    Color c{};
    if (filter == Filter::Nearest) {
      c = at(static_cast<int>(std::nearbyint(cx)), static_cast<int>(std::nearbyint(cy)));
    } else if (filter == Filter::Biliner) {
      const float fx = cx - std::floor(cx);
      const float fy = cy - std::floor(cy);
      const int x0 = static_cast<int>(std::floor(cx)), x1 = static_cast<int>(std::ceil(cx));
      const int y0 = static_cast<int>(std::floor(cy)), y1 = static_cast<int>(std::ceil(cy));
      c = lerp(lerp(at(x0, y0), at(x1, y0), fx), lerp(at(x0, y1), at(x1, y1), fx), fy);
    } else {
      const float hx = static_cast<float>(w) / static_cast<float>(nw) * 0.5f;
      const float hy = static_cast<float>(h) / static_cast<float>(nh) * 0.5f;
      const int x0 = std::max(static_cast<int>(std::floor(cx - hx)), 0);
      const int x1 = std::min(static_cast<int>(std::ceil(cx + hx)), w);
      const int y0 = std::max(static_cast<int>(std::floor(cy - hy)), 0);
      const int y1 = std::min(static_cast<int>(std::ceil(cy + hy)), h);
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
          const Color& s = at(x, y);
          c = Color{c.r + s.r, c.g + s.g, c.b + s.b, c.a + s.a};
        }
      }
      const float n = static_cast<float>((x1 - x0) * (y1 - y0));
      c = Color{c.r / n, c.g / n, c.b / n, c.a / n};
    }
    out[static_cast<std::size_t>(i)] = c;
  }
  auto result = Texture2D::Create(nw, nh, engine::TextureFormat::RGBA32, false);
  result->SetPixels(out);
  return result;
}

// Whether two textures have the same size and bytes; names the first byte that differs.
::testing::AssertionResult SameBytes(const Texture2D& actual, const Texture2D& expected) {
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
    return ::testing::AssertionFailure() << "size " << actual.Width() << "x" << actual.Height()
                                         << ", expected " << expected.Width() << "x" << expected.Height();
  const auto a = actual.RawData();
  const auto b = expected.RawData();
  const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin());
  if (mismatch.first == a.end()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "byte " << (mismatch.first - a.begin()) << " is "
                                       << int(*mismatch.first) << ", expected " << int(*mismatch.second);
}

std::shared_ptr<Texture2D> Noise(int w, int h, unsigned seed,
                                 engine::TextureFormat format = engine::kDefaultTextureFormat) {
  auto tex = Texture2D::Create(w, h, format);
  std::mt19937 random(seed);
  for (auto& byte : tex->RawData()) byte = static_cast<std::uint8_t>(random());
  return tex;
}

// Pixel (x, y) of an 8 x 8 texture holds red x, green y (in bytes), blue 0 and alpha 255.
std::shared_ptr<Texture2D> Coordinates(int w, int h) {
  auto tex = Texture2D::Create(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) tex->SetPixel(x, y, Color{x / 255.0f, y / 255.0f, 0.0f, 1.0f});
  }
  return tex;
}

std::uint8_t Red(const Texture2D& t, int x, int y) {
  return Texture2D::ToByte(t.GetPixel(x, y).r);
}
std::uint8_t Green(const Texture2D& t, int x, int y) {
  return Texture2D::ToByte(t.GetPixel(x, y).g);
}

TEST(ResizeTexture, HalvingEightByEightSamplesLowerLeftCorners) {
  const auto source = Coordinates(8, 8);
  const auto nearest = VexaIconManager::ResizeTexture(*source, Filter::Nearest, 0.5f);
  ASSERT_EQ(nearest->Width(), 4);
  ASSERT_EQ(nearest->Height(), 4);
  EXPECT_EQ(nearest->Format(), engine::TextureFormat::RGBA32);
  EXPECT_FALSE(nearest->MipChain());
  EXPECT_EQ(nearest->ApplyCount(), 1u);
  EXPECT_EQ(Red(*nearest, 1, 1), 2);
  EXPECT_EQ(Green(*nearest, 1, 1), 2);
  EXPECT_EQ(Red(*nearest, 3, 0), 6);

  const auto bilinear = VexaIconManager::ResizeTexture(*source, Filter::Biliner, 0.5f);
  EXPECT_EQ(Red(*bilinear, 1, 1), 2);
  EXPECT_EQ(Green(*bilinear, 3, 3), 6);

  // Half extents of 1: output (1, 1) averages columns and rows 1 and 2; output (0, 0) has its
  // block cut at 0 and takes pixel (0, 0) alone.
  auto blocks = Texture2D::Create(8, 8);
  blocks->SetPixel(1, 1, Color{40 / 255.0f, 0, 0, 1});
  blocks->SetPixel(2, 2, Color{80 / 255.0f, 0, 0, 1});
  blocks->SetPixel(0, 0, Color{200 / 255.0f, 0, 0, 1});
  const auto average = VexaIconManager::ResizeTexture(*blocks, Filter::Average, 0.5f);
  EXPECT_EQ(Red(*average, 1, 1), 30);  // (40 + 0 + 0 + 80) / 4
  EXPECT_EQ(Red(*average, 0, 0), 200);
  EXPECT_EQ(source->GetPixels(), Coordinates(8, 8)->GetPixels());  // the source is untouched
}

TEST(ResizeTexture, SizesRoundHalvesToEven) {
  const auto tex5 = Noise(5, 7, 1);
  const auto half = VexaIconManager::ResizeTexture(*tex5, Filter::Nearest, 0.5f);
  EXPECT_EQ(half->Width(), 2);
  EXPECT_EQ(half->Height(), 4);
  // A 1080 x 1920 screen brought down to a longest side of 512.
  const auto screen = Noise(1080, 1920, 2, engine::TextureFormat::RGB24);
  const auto small = VexaIconManager::ResizeTexture(*screen, Filter::Nearest, 512.0f / 1920.0f);
  EXPECT_EQ(small->Width(), 288);
  EXPECT_EQ(small->Height(), 512);
  EXPECT_EQ(small->GetPixel(5, 5).a, 1.0f);  // an RGB source gives opaque pixels
  // Scales that give no size are the caller's error.
  for (float scale : {0.0f, -1.0f, NAN, INFINITY, 1e9f}) {
    EXPECT_THROW(VexaIconManager::ResizeTexture(*tex5, Filter::Nearest, scale), std::invalid_argument)
        << scale;
  }
}

// The optimised resampler gives exactly the bytes of the float definition, for shrinking,
// enlarging and odd ratios, on noise (which puts many averages right on a rounding half).
TEST(ResizeTexture, MatchesTheFloatDefinitionByteForByte) {
  const struct {
    int w, h;
    float scale;
  } cases[] = {{64, 48, 0.5f}, {64, 48, 0.25f}, {61, 37, 0.37f},  {33, 20, 0.8f},      {17, 9, 1.5f},
               {10, 10, 2.0f}, {7, 5, 3.3f},    {96, 54, 0.125f}, {300, 200, 0.0625f}, {40, 30, 0.999f}};
  unsigned seed = 10;
  for (const auto& c : cases) {
    for (Filter filter : {Filter::Nearest, Filter::Biliner, Filter::Average}) {
      const auto source = Noise(c.w, c.h, ++seed);
      EXPECT_TRUE(SameBytes(*VexaIconManager::ResizeTexture(*source, filter, c.scale),
                            *ResizeByDefinition(*source, filter, c.scale)))
          << c.w << "x" << c.h << " scale " << c.scale << " filter " << static_cast<int>(filter);
    }
  }
}

// Halving and quartering take a kernel of their own, which averages eight output pixels at a time
// where the footprints tile the source and leaves the rest (the clipped first column, footprints
// that rounding widens by a column, widths too narrow for a block) to the general one. Screen
// sizes and widths just around one block, on noise and on the extreme byte values.
TEST(ResizeTexture, HalvingAndQuarteringAveragesMatchTheFloatDefinition) {
  const struct {
    int w, h;
    float scale;
  } cases[] = {{1920, 1080, 0.5f}, {1920, 1080, 0.25f}, {1366, 768, 0.5f}, {1280, 720, 0.25f}, {18, 12, 0.5f},
               {16, 16, 0.5f},     {34, 10, 0.25f},     {36, 9, 0.25f},    {250, 41, 0.5f},    {2, 2, 0.5f}};
  const std::uint8_t extremes[] = {0, 1, 127, 128, 254, 255};
  unsigned seed = 40;
  for (const auto& c : cases) {
    for (bool extreme : {false, true}) {
      const auto source = Noise(c.w, c.h, ++seed, engine::TextureFormat::RGBA32);
      if (extreme) {
        for (auto& byte : source->RawData()) byte = extremes[byte % 6];
      }
      EXPECT_TRUE(SameBytes(*VexaIconManager::ResizeTexture(*source, Filter::Average, c.scale),
                            *ResizeByDefinition(*source, Filter::Average, c.scale)))
          << c.w << "x" << c.h << " scale " << c.scale << (extreme ? " extremes" : " noise");
    }
  }
}

// The narrower SSE2 average kernel, which processors without AVX2 run, gives the same bytes.
TEST(ResizeTexture, NarrowAverageKernelMatchesTooOnProcessorsThatHaveWiderOnes) {
  for (float scale : {0.5f, 0.25f, 0.37f, 1.5f}) {
    const auto source = Noise(64, 48, 5);
    const auto expected = ResizeByDefinition(*source, Filter::Average, scale);
    auto out = Texture2D::Create(expected->Width(), expected->Height());
    resampling::Resample({reinterpret_cast<const resampling::Pixel*>(source->RawData().data()), 64, 48},
                         resampling::Filter::Average,
                         reinterpret_cast<resampling::Pixel*>(out->RawData().data()), out->Width(),
                         out->Height(), resampling::Lanes::Sse2);
    EXPECT_EQ(out->GetPixels(), expected->GetPixels()) << scale;
  }
}

#if defined(__SSE2__)
// The wide average kernels read each byte straight into the float sums as a subnormal; a program
// that runs with subnormal inputs read as zero (the DAZ flag, as some fast-math builds set it)
// takes the converting kernels instead and must get the same bytes.
TEST(ResizeTexture, AverageMatchesTooWhenSubnormalInputsReadAsZero) {
  const unsigned saved = _mm_getcsr();
  _mm_setcsr(saved | 0x0040u);
  for (float scale : {0.5f, 0.25f}) {
    const auto source = Noise(250, 41, 9, engine::TextureFormat::RGBA32);
    const auto fast = VexaIconManager::ResizeTexture(*source, Filter::Average, scale);
    const auto slow = ResizeByDefinition(*source, Filter::Average, scale);
    EXPECT_TRUE(SameBytes(*fast, *slow)) << scale;
  }
  _mm_setcsr(saved);
}
#endif

TEST(ResizeTexture, EnlargingTakesTheLastPixelPastTheEdge) {
  const auto source = Coordinates(2, 2);
  const auto big = VexaIconManager::ResizeTexture(*source, Filter::Biliner, 4.0f);
  ASSERT_EQ(big->Width(), 8);
  EXPECT_EQ(Red(*big, 7, 7), 1);
  EXPECT_EQ(Green(*big, 7, 7), 1);
  const auto nearest = VexaIconManager::ResizeTexture(*source, Filter::Nearest, 4.0f);
  EXPECT_EQ(Red(*nearest, 7, 0), 1);  // 7 / 8 * 2 = 1.75 rounds to 2, one past the last column
}

TEST(GetPixel, InsideFromFloorOutsideTransparent) {
  const auto tex = Coordinates(4, 3);
  EXPECT_EQ(Texture2D::ToByte(VexaIconManagerTestAccess::GetPixel(*tex, 3.5f, 0.0f).r), 3);
  EXPECT_EQ(Texture2D::ToByte(VexaIconManagerTestAccess::GetPixel(*tex, 1.9f, 2.99f).g), 2);
  for (auto [x, y] : {std::pair{4.0f, 0.0f}, {-0.1f, 1.0f}, {0.0f, 3.0f}, {1.0f, -0.5f}, {NAN, 0.0f}}) {
    EXPECT_EQ(VexaIconManagerTestAccess::GetPixel(*tex, x, y), (Color{0, 0, 0, 0})) << x << "," << y;
  }
}

class IconCache : public ::testing::Test {
 protected:
  void SetUp() override { VexaIconManager::ColorIcons.clear(); }
  void TearDown() override { VexaIconManager::ColorIcons.clear(); }
};

TEST_F(IconCache, SameKeySameTextureUntilDestroyed) {
  const Color teal{0.0f, 0.5f, 0.5f, 1.0f};
  const auto first = VexaIconManager::GetIcon(teal, 3, 2);
  EXPECT_EQ(first->Width(), 3);
  EXPECT_EQ(first->Height(), 2);
  EXPECT_EQ(first->GetPixel(2, 1), first->GetPixel(0, 0));
  EXPECT_EQ(Texture2D::ToByte(first->GetPixel(2, 1).g), 128);
  EXPECT_EQ(first->ApplyCount(), 1u);
  EXPECT_EQ(VexaIconManager::GetIcon(teal, 3, 2), first);
  first->Destroy();
  const auto second = VexaIconManager::GetIcon(teal, 3, 2);
  EXPECT_NE(second, first);
  EXPECT_FALSE(second->IsDestroyed());
  EXPECT_EQ(VexaIconManager::GetIcon(teal, 3, 2), second);
  EXPECT_EQ(VexaIconManager::ColorIcons.size(), 1u);
}

TEST_F(IconCache, KeysCollideAsTheirFloatArithmeticSays) {
  const Color grey{0.3f, 0.3f, 0.3f, 1.0f};
  // width 1 and height 10 against width 2 and height 0
  EXPECT_EQ(VexaIconManager::IconKey(grey, 1, 10), VexaIconManager::IconKey(grey, 2, 0));
  const auto tall = VexaIconManager::GetIcon(grey, 1, 10);
  EXPECT_EQ(VexaIconManager::GetIcon(grey, 2, 0), tall);
  // red 0.1 against green 1.0, the other channels equal
  const auto reddish = VexaIconManager::GetIcon(Color{0.1f, 0.0f, 0.0f, 1.0f}, 1, 1);
  EXPECT_EQ(VexaIconManager::GetIcon(Color{0.0f, 1.0f, 0.0f, 1.0f}, 1, 1), reddish);
  EXPECT_EQ(Texture2D::ToByte(reddish->GetPixel(0, 0).r), 26);
  // Near misses stay apart.
  EXPECT_NE(VexaIconManager::GetIcon(Color{0.2f, 0.0f, 0.0f, 1.0f}, 1, 1), reddish);
  // A NaN colour finds its own entry again instead of piling up new ones.
  const Color nan{NAN, 0, 0, 1};
  EXPECT_EQ(VexaIconManager::GetIcon(nan, 1, 1), VexaIconManager::GetIcon(nan, 1, 1));
}

TEST_F(IconCache, HtmlColoursWithFallbacks) {
  EXPECT_EQ(VexaIconManager::GetColorFromHtml("#00ff00"), (Color{0, 1, 0, 1}));
  EXPECT_EQ(VexaIconManager::GetColorFromHtml("nonsense"), (Color{0, 0, 0, 1}));
  EXPECT_EQ(VexaIconManager::GetColorFromHtml("nonsense", Color{1, 1, 1, 0}), (Color{1, 1, 1, 0}));
  const auto icon = VexaIconManager::GetIconFromHtmlColorString("Navy");
  EXPECT_EQ(icon->Width(), 1);
  EXPECT_EQ(Texture2D::ToByte(icon->GetPixel(0, 0).b), 128);
  EXPECT_EQ(VexaIconManager::GetIconFromHtmlColorString("#zzz", Color{1, 0, 0, 1})->GetPixel(0, 0),
            (Color{1, 0, 0, 1}));
}

TEST(Rotate, QuarterTurnsMoveEveryPixel) {
  const auto source = Noise(6, 4, 99);
  const auto same = VexaIconManager::Rotate(*source, 0.0f);
  EXPECT_EQ(same->GetPixels(), source->GetPixels());
  const auto half = VexaIconManager::Rotate(*source, 180.0f);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x)
      ASSERT_EQ(half->GetPixel(x, y), source->GetPixel(5 - x, 3 - y)) << x << "," << y;
  }
  // A square quarter turn: destination (x, y) reads source (y, n - 1 - x) for +90 degrees.
  const auto square = Noise(5, 5, 7);
  const auto quarter = VexaIconManager::Rotate(*square, 90.0f);
  EXPECT_EQ(quarter->ApplyCount(), 1u);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x)
      ASSERT_EQ(quarter->GetPixel(x, y), square->GetPixel(4 - y, x)) << x << "," << y;
  }
}

TEST(Rotate, CornersOffTheSourceAreTransparent) {
  auto white = Texture2D::Create(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) white->SetPixel(x, y, Color{1, 1, 1, 1});
  }
  const auto turned = VexaIconManager::Rotate(*white, 45.0f);
  EXPECT_EQ(turned->GetPixel(0, 0), (Color{0, 0, 0, 0}));
  EXPECT_EQ(turned->GetPixel(7, 7), (Color{0, 0, 0, 0}));
  EXPECT_EQ(turned->GetPixel(4, 4), (Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace VX
