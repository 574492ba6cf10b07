/*
 * Holds a texture's pixels in main memory as tightly packed 8-bit channels, bottom row first, and
 * mirrors them to a graphics device on request. Edits through SetPixel, SetPixels or RawData
 * change only the memory copy; Apply uploads it. Destroy frees the pixels while the object lives
 * on, and from then on pixel access throws. PNG loading and saving flip the rows, as image files
 * start at the top.
 */
#include "engine/render/texture2d.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {
namespace {

// Shared by all textures and not owned here. While it is null, Apply only counts and nothing is
// uploaded or released.
TextureDevice* g_device = nullptr;

void SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

}  // namespace

Texture2D::Texture2D(Uninitialised, int width, int height, TextureFormat format, bool mipChain)
    : Asset(""), width_(width), height_(height), format_(format), mip_chain_(mipChain) {
  if (width < 1 || height < 1) {
    throw std::invalid_argument(
        fmt::format("a texture needs a size of at least 1 x 1, not {} x {}", width, height));
  }
  // Widened before multiplying, so that large sizes do not overflow int.
  size_ = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
          static_cast<std::size_t>(BytesPerPixel());
  // The bytes are left unset here; the public size constructor zeroes them, while
  // CreateForOverwrite leaves filling them to its caller.
  pixels_ = std::make_unique_for_overwrite<std::uint8_t[]>(size_);
}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture2D(Uninitialised{}, width, height, format, mipChain) {
  std::fill_n(pixels_.get(), size_, std::uint8_t{0});
}

std::shared_ptr<Texture2D> Texture2D::CreateForOverwrite(int width, int height, TextureFormat format,
                                                         bool mipChain) {
  return std::make_shared<Texture2D>(Uninitialised{}, width, height, format, mipChain);
}

// Destroy has already released the device's copy if it ran, so the check prevents a second
// release. A texture never applied has nothing to release.
Texture2D::~Texture2D() {
  if (!IsDestroyed() && apply_count_ > 0 && g_device != nullptr) g_device->Release(*this);
}

// Clamps to 0..1 and rounds to the nearest step: 0.25 gives 63.75, stored as 64.
std::uint8_t Texture2D::ToByte(float channel) {
  if (!(channel > 0.0f)) return 0;  // also NaN
  if (channel >= 1.0f) return 255;
  return static_cast<std::uint8_t>(std::lrint(channel * 255.0f));
}

void Texture2D::CheckAlive() const {
  if (IsDestroyed())
    throw std::logic_error(fmt::format("texture '{}' was destroyed; its pixels are gone", Name()));
}

// Byte position of a pixel, and the shared guard of GetPixel and SetPixel. In an RGB24 texture 4
// wide, pixel (2, 1) is at (1 * 4 + 2) * 3 = 18.
std::size_t Texture2D::Offset(int x, int y) const {
  CheckAlive();
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    throw std::out_of_range(
        fmt::format("pixel ({}, {}) is outside texture '{}' of {} x {}", x, y, Name(), width_, height_));
  }
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) *
         static_cast<std::size_t>(BytesPerPixel());
}

Color Texture2D::GetPixel(int x, int y) const {
  const std::uint8_t* p = pixels_.get() + Offset(x, y);
  // RGB24 has no fourth byte: p[3] would be the next pixel's red, or past the end for the last
  // pixel.
  const float alpha = format_ == TextureFormat::RGB24 ? 1.0f : ToChannel(p[3]);
  return Color{ToChannel(p[0]), ToChannel(p[1]), ToChannel(p[2]), alpha};
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
  std::uint8_t* p = pixels_.get() + Offset(x, y);
  p[0] = ToByte(color.r);
  p[1] = ToByte(color.g);
  p[2] = ToByte(color.b);
  if (format_ == TextureFormat::RGBA32) p[3] = ToByte(color.a);
}

std::vector<Color> Texture2D::GetPixels() const {
  CheckAlive();
  const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  const std::size_t bpp = static_cast<std::size_t>(BytesPerPixel());
  std::vector<Color> colors(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = pixels_.get() + i * bpp;
    colors[i] = Color{ToChannel(p[0]), ToChannel(p[1]), ToChannel(p[2]), bpp == 4 ? ToChannel(p[3]) : 1.0f};
  }
  return colors;
}

void Texture2D::SetPixels(std::span<const Color> colors) {
  CheckAlive();
  const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  // Checked before the first write, so a wrong count leaves the texture unchanged.
  if (colors.size() != count) {
    throw std::invalid_argument(fmt::format("texture '{}' of {} x {} needs {} colours, not {}", Name(),
                                            width_, height_, count, colors.size()));
  }
  const std::size_t bpp = static_cast<std::size_t>(BytesPerPixel());
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t* p = pixels_.get() + i * bpp;
    p[0] = ToByte(colors[i].r);
    p[1] = ToByte(colors[i].g);
    p[2] = ToByte(colors[i].b);
    if (bpp == 4) p[3] = ToByte(colors[i].a);
  }
}

std::span<const std::uint8_t> Texture2D::RawData() const {
  CheckAlive();
  return {pixels_.get(), size_};
}

// The span points straight into the pixel buffer and dangles once the texture is destroyed. Writes
// through it need an Apply to reach the device.
std::span<std::uint8_t> Texture2D::RawData() {
  CheckAlive();
  return {pixels_.get(), size_};
}

void Texture2D::Apply() {
  CheckAlive();
  ++apply_count_;
  if (g_device != nullptr) g_device->Upload(*this);
}

void Texture2D::Destroy() {
  if (IsDestroyed()) return;
  // Released before the texture is marked and its pixels freed, so the device still gets it
  // intact. Calling Destroy again does nothing.
  if (apply_count_ > 0 && g_device != nullptr) g_device->Release(*this);
  MarkDestroyed();
  pixels_.reset();
  size_ = 0;
}

// Returns null with *error set when the file cannot be read or decoded. The texture is not applied
// yet; the caller does that when it wants it on the device.
std::shared_ptr<Texture2D> Texture2D::LoadPng(const std::string& path, std::string* error) {
  int width = 0;
  int height = 0;
  int channels = 0;
  // Reads just the header, to learn the channel count before choosing the format to decode to.
  if (stbi_info(path.c_str(), &width, &height, &channels) == 0) {
    SetError(error, fmt::format("{}: {}", path, stbi_failure_reason()));
    return nullptr;
  }
  // Three channels stay RGB24; grey, grey with alpha and RGBA are all expanded to four. Kept apart
  // from `channels`, which stbi_load sets to the file's own count.
  const int wanted = channels == 3 ? 3 : 4;
  // The smart pointer frees the decoded image on every way out, including an exception from
  // Create.
  std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load(path.c_str(), &width, &height, &channels, wanted),
                                                 stbi_image_free);
  if (data == nullptr) {
    SetError(error, fmt::format("{}: {}", path, stbi_failure_reason()));
    return nullptr;
  }
  auto texture = Create(width, height, wanted == 3 ? TextureFormat::RGB24 : TextureFormat::RGBA32);
  const std::size_t row = static_cast<std::size_t>(width) * static_cast<std::size_t>(wanted);
  std::span<std::uint8_t> out = texture->RawData();
  for (int y = 0; y < height; ++y) {
    // With height 3, texture row 0 comes from image row 2, the bottom one.
    const stbi_uc* from = data.get() + static_cast<std::size_t>(height - 1 - y) * row;
    std::copy(from, from + row, out.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
  }
  return texture;
}

bool Texture2D::SavePng(const std::string& path, std::string* error) const {
  CheckAlive();
  const int bpp = BytesPerPixel();
  const std::size_t row = static_cast<std::size_t>(width_) * static_cast<std::size_t>(bpp);
  // The flip goes through a copy, as this method is const and the texture must keep its own row
  // order.
  std::vector<std::uint8_t> top_down(size_);
  for (int y = 0; y < height_; ++y) {
    const std::uint8_t* from = pixels_.get() + static_cast<std::size_t>(y) * row;
    std::copy(
        from, from + row,
        top_down.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height_ - 1 - y) * row));
  }
  if (stbi_write_png(path.c_str(), width_, height_, bpp, top_down.data(), static_cast<int>(row)) == 0) {
    SetError(error, fmt::format("{}: cannot write the PNG file", path));
    return false;
  }
  return true;
}

// Textures applied earlier are not uploaded to the new device; each needs another Apply.
void Texture2D::SetDevice(TextureDevice* device) {
  g_device = device;
}
TextureDevice* Texture2D::Device() {
  return g_device;
}

}  // namespace engine
