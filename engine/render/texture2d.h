#pragma once
// Textures: images the engine holds, 8 bits per channel, read and written as float colours.
//
// Coordinates follow the engine: x to the right, y upward, pixel (0, 0) at the bottom left. The
// pixel array is row after row from the bottom row, so pixel (x, y) is element y * width + x.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/color.h"
#include "engine/resources/asset.h"

namespace engine {

enum class TextureFormat {
  RGBA32,  // red, green, blue, alpha, 8 bits each
  RGB24,   // red, green, blue, 8 bits each; alpha reads as 1
};

// The format of textures made without naming one.
inline constexpr TextureFormat kDefaultTextureFormat = TextureFormat::RGBA32;

enum class FilterMode { Point, Bilinear, Trilinear };

class Texture2D;

// The graphics device's side of textures. The renderer installs one; without one (headless runs,
// tests) Apply uploads nothing.
class TextureDevice {
 public:
  virtual ~TextureDevice() = default;
  virtual void Upload(const Texture2D& texture) = 0;
  virtual void Release(const Texture2D& texture) = 0;
};

// An engine object with a name and a destroyed flag; PNG files under the content folder load as
// Resources::Load<Texture2D>("icons/gold") (content/data/icons/gold.png).
class Texture2D : public Asset {
 public:
  // width and height in pixels, at least 1. A new texture is transparent black (opaque black in
  // RGB24). mipChain says whether the device keeps smaller levels for it.
  Texture2D(int width, int height, TextureFormat format = kDefaultTextureFormat, bool mipChain = true);
  // The same without clearing the pixels (see CreateForOverwrite).
  struct Uninitialised {};
  Texture2D(Uninitialised, int width, int height, TextureFormat format, bool mipChain);
  ~Texture2D() override;
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  static std::shared_ptr<Texture2D> Create(int width, int height,
                                           TextureFormat format = kDefaultTextureFormat,
                                           bool mipChain = true) {
    return std::make_shared<Texture2D>(width, height, format, mipChain);
  }

  // For producers that write every pixel straight away: the pixels start unspecified, which saves
  // clearing a large texture that is about to be overwritten.
  static std::shared_ptr<Texture2D> CreateForOverwrite(int width, int height,
                                                       TextureFormat format = kDefaultTextureFormat,
                                                       bool mipChain = true);

  int Width() const { return width_; }
  int Height() const { return height_; }
  TextureFormat Format() const { return format_; }
  bool MipChain() const { return mip_chain_; }
  int BytesPerPixel() const { return format_ == TextureFormat::RGB24 ? 3 : 4; }

  // How the device samples the texture; Bilinear unless set.
  FilterMode GetFilterMode() const { return filter_; }
  void SetFilterMode(FilterMode mode) { filter_ = mode; }

  // Channels are byte / 255 when read; when written they are limited to 0..1 and rounded to the
  // nearest byte (halves to even), so reading a pixel and writing it back changes nothing.
  // x and y must lie inside the texture (std::out_of_range otherwise).
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& color);
  // Every pixel, bottom row first.
  std::vector<Color> GetPixels() const;
  // Exactly width * height colours, bottom row first (std::invalid_argument otherwise).
  void SetPixels(std::span<const Color> colors);

  // The stored bytes, BytesPerPixel() per pixel, bottom row first, rows packed without padding.
  std::span<const std::uint8_t> RawData() const;
  std::span<std::uint8_t> RawData();

  // Sends the pixels to the graphics device; does nothing more when there is none.
  void Apply();
  // How many times Apply ran; lets callers see that a texture was handed to the device.
  std::uint64_t ApplyCount() const { return apply_count_; }

  // Frees the pixels and the device copy. Reading or writing pixels afterwards is a programming
  // error (std::logic_error); the size and name stay readable. The engine's Destroy of the asset
  // has the same effect on reading and writing.
  void Destroy();

  // PNG files hold their top row first; both functions turn rows over so that the engine's bottom-up
  // order holds in memory. Load gives RGB24 for RGB files and RGBA32 for everything else (grey and
  // grey-alpha files are widened); on failure it gives null and sets *error to "<path>: <reason>".
  static std::shared_ptr<Texture2D> LoadPng(const std::string& path, std::string* error = nullptr);
  bool SavePng(const std::string& path, std::string* error = nullptr) const;

  // Byte <-> channel conversions used by every pixel operation.
  static float ToChannel(std::uint8_t byte) { return static_cast<float>(byte) / 255.0f; }
  static std::uint8_t ToByte(float channel);

  static void SetDevice(TextureDevice* device);
  static TextureDevice* Device();

 private:
  void CheckAlive() const;
  std::size_t Offset(int x, int y) const;

  int width_;
  int height_;
  TextureFormat format_;
  bool mip_chain_;
  FilterMode filter_ = FilterMode::Bilinear;
  std::uint64_t apply_count_ = 0;
  std::unique_ptr<std::uint8_t[]> pixels_;
  std::size_t size_ = 0;  // bytes in pixels_
};

}  // namespace engine
