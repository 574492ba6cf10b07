/*
 * Checks how a texture stores pixels in memory: the conversion between float colours and bytes,
 * the layout of the rows, the errors for misuse, the calls made to a device and the way through a
 * PNG file. Pixels are read straight from the object, so no graphics context is needed. The device
 * is one slot shared by all textures: the device test fills it with a local object that counts
 * calls, and must clear it before that object goes out of scope.
 */
#include "engine/render/texture2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "support/test_folder.h"

namespace engine {
namespace {

TEST(Texture2D, PixelsAreBottomRowFirstAndRoundTripThroughFloats) {
  Texture2D tex(3, 2);
  tex.SetPixel(2, 1, Color{1.0f, 0.5f, 0.0f, 0.25f});
  // (2, 1) of a 3-wide texture is element 5.
  const auto raw = tex.RawData();
  EXPECT_EQ(raw[5 * 4 + 0], 255);
  EXPECT_EQ(raw[5 * 4 + 1], 128);  // 127.5 rounds to even
  EXPECT_EQ(raw[5 * 4 + 3], 64);   // 63.75
  // Every byte has to survive the way to float and back. This needs rounding: truncation could
  // lose one whenever v / 255 * 255 falls just below v.
  for (int v = 0; v < 256; ++v) {
    tex.SetPixel(0, 0, Color{v / 255.0f, 0, 0, 1});
    ASSERT_EQ(Texture2D::ToByte(tex.GetPixel(0, 0).r), v);
  }
  EXPECT_EQ(Texture2D::ToByte(-3.0f), 0);
  EXPECT_EQ(Texture2D::ToByte(7.0f), 255);
  // NaN needs its own answer, because converting it to an integer is undefined in C++.
  EXPECT_EQ(Texture2D::ToByte(NAN), 0);
}

// The resampler's wide kernels form byte / 255 as fma(byte, hi, byte * lo), hi + lo being 1/255 to
// twice float precision; that must round to the very float of the division for every byte.
TEST(Texture2D, ChannelValuesSplitDivisionIsExact) {
  const float hi = 1.0f / 255.0f;
  // The subtraction is done in double because lo is the rounding error of hi; in float the
  // difference would be 0.
  const float lo = static_cast<float>(1.0 / 255.0 - static_cast<double>(hi));
  for (int v = 0; v < 256; ++v) {
    const float x = static_cast<float>(v);
    ASSERT_EQ(std::fma(x, hi, x * lo), Texture2D::ToChannel(static_cast<std::uint8_t>(v))) << v;
  }
}

TEST(Texture2D, Rgb24ReadsOpaqueAndMisuseIsReported) {
  Texture2D tex(2, 2, TextureFormat::RGB24);
  EXPECT_EQ(tex.GetPixel(1, 1), (Color{0, 0, 0, 1}));
  EXPECT_EQ(tex.RawData().size(), 12u);
  EXPECT_THROW(tex.GetPixel(2, 0), std::out_of_range);
  EXPECT_THROW(tex.SetPixel(0, -1, Color{}), std::out_of_range);
  EXPECT_THROW(tex.SetPixels(std::vector<Color>(3)), std::invalid_argument);
  EXPECT_THROW(Texture2D(0, 4), std::invalid_argument);
  tex.Destroy();
  EXPECT_TRUE(tex.IsDestroyed());
  EXPECT_EQ(tex.Width(), 2);
  EXPECT_THROW(tex.GetPixels(), std::logic_error);
}

struct RecordingDevice : TextureDevice {
  int uploads = 0;
  int releases = 0;
  void Upload(const Texture2D&) override { ++uploads; }
  void Release(const Texture2D&) override { ++releases; }
};

TEST(Texture2D, ApplyUploadsOnlyWhenADeviceExists) {
  Texture2D headless(1, 1);
  headless.Apply();
  EXPECT_EQ(headless.ApplyCount(), 1u);

  RecordingDevice device;
  Texture2D::SetDevice(&device);
  {
    Texture2D tex(1, 1);
    tex.Apply();
    tex.Apply();
    // Destroy() releases the device's copy, and the destructor at the closing brace must not
    // release it a second time.
    tex.Destroy();
  }
  Texture2D::SetDevice(nullptr);
  EXPECT_EQ(device.uploads, 2);
  EXPECT_EQ(device.releases, 1);
}

TEST(Texture2D, PngKeepsPixelsAndTheirOrder) {
  const testing_support::TestFolder folder("vorrin-texture");
  const std::string path = (folder / "texture2d_test.png").string();
  for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
    Texture2D tex(3, 2, format);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) tex.SetPixel(x, y, Color{x / 2.0f, y * 1.0f, 0.2f, 0.6f});
    }
    ASSERT_TRUE(tex.SavePng(path));
    std::string error;
    auto loaded = Texture2D::LoadPng(path, &error);
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_EQ(loaded->Format(), format);
    // The comparison is with the pixels the source texture holds, already rounded to bytes, not
    // with the colours passed in. For RGB24 the 0.6 alpha was dropped on writing, so both sides
    // read 1.
    EXPECT_EQ(loaded->GetPixels(), tex.GetPixels());
  }

  std::string error;
  EXPECT_EQ(Texture2D::LoadPng("/nonexistent/missing.png", &error), nullptr);
  EXPECT_NE(error.find("/nonexistent/missing.png"), std::string::npos);
}

}  // namespace
}  // namespace engine
