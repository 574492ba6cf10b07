#include "core/utilities/vexa_icon_manager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/utilities/texture_resampler.h"

namespace VX {
namespace {

using engine::Color;
using engine::Texture2D;

constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// The radians of angle degrees, with the same value of pi as the rest of the framework.
float Radians(float angle) { return angle / 180.0f * 3.1415927f; }

// The source as RGBA pixels: the texture's own bytes, or a widened copy of an RGB24 texture.
struct RgbaView {
  std::vector<std::uint8_t> widened;
  const std::uint8_t* bytes = nullptr;
};

RgbaView ViewAsRgba(const Texture2D& tex) {
  RgbaView view;
  const std::span<const std::uint8_t> raw = tex.RawData();
  if (tex.Format() == engine::TextureFormat::RGBA32) {
    view.bytes = raw.data();
    return view;
  }
  const std::size_t count = raw.size() / 3;
  view.widened.resize(count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    std::memcpy(&view.widened[i * 4], &raw[i * 3], 3);
    view.widened[i * 4 + 3] = 255;
  }
  view.bytes = view.widened.data();
  return view;
}

}  // namespace

Color VexaIconManager::GetColorFromHtml(std::string_view htmlString) { return GetColorFromHtml(htmlString, kBlack); }

Color VexaIconManager::GetColorFromHtml(std::string_view htmlString, const Color& fallback) {
  return engine::ParseHtmlColor(htmlString).value_or(fallback);
}

VexaIconManager::TextureRef VexaIconManager::GetIconFromHtmlColorString(std::string_view htmlString) {
  return GetIcon(GetColorFromHtml(htmlString), 1, 1);
}

VexaIconManager::TextureRef VexaIconManager::GetIconFromHtmlColorString(std::string_view htmlString,
                                                                        const Color& fallback) {
  return GetIcon(GetColorFromHtml(htmlString, fallback), 1, 1);
}

float VexaIconManager::IconKey(const Color& color, int width, int height) {
  // Each step on its own line so that every intermediate is rounded to a float, in this order.
  float key = color.r * 100000.0f;
  key = color.g * 10000.0f + key;
  key = color.b * 1000.0f + key;
  key = color.a * 100.0f + key;
  key = static_cast<float>(width) * 10.0f + key;
  return key + static_cast<float>(height);
}

VexaIconManager::TextureRef VexaIconManager::GetIcon(const Color& color, int width, int height) {
  const float key = IconKey(color, width, height);
  auto found = ColorIcons.find(key);
  if (found != ColorIcons.end() && found->second != nullptr && !found->second->IsDestroyed()) return found->second;
  auto texture = Texture2D::Create(width, height);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) texture->SetPixel(x, y, color);
  }
  texture->Apply();
  ColorIcons.insert_or_assign(key, texture);
  return texture;
}

Color VexaIconManager::getPixel(const Texture2D& tex, float x, float y) {
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  if (!(fx >= 0.0f && fx <= static_cast<float>(tex.Width() - 1) && fy >= 0.0f &&
        fy <= static_cast<float>(tex.Height() - 1))) {
    return Color{0.0f, 0.0f, 0.0f, 0.0f};
  }
  return tex.GetPixel(static_cast<int>(fx), static_cast<int>(fy));
}

float VexaIconManager::rot_x(float angle, float x, float y) {
  const float a = Radians(angle);
  return x * std::cos(a) - y * std::sin(a);
}

float VexaIconManager::rot_y(float angle, float x, float y) {
  const float a = Radians(angle);
  return y * std::cos(a) + x * std::sin(a);
}

VexaIconManager::TextureRef VexaIconManager::Rotate(const Texture2D& tex, float angle) {
  const int w = tex.Width();
  const int h = tex.Height();
  auto result = Texture2D::CreateForOverwrite(w, h, engine::kDefaultTextureFormat, true);
  const RgbaView source = ViewAsRgba(tex);
  std::uint8_t* out = result->RawData().data();

  // The grid of unit steps turned about the centre. Its first sample sits half a step into the
  // grid from the corner, at the centre of the first destination pixel, so that quarter turns move
  // every pixel exactly onto another and lose no edge row or column.
  const float half_w = static_cast<float>(w) / 2.0f;
  const float half_h = static_cast<float>(h) / 2.0f;
  const float start_x = rot_x(angle, -half_w + 0.5f, -half_h + 0.5f) + half_w;
  const float start_y = rot_y(angle, -half_w + 0.5f, -half_h + 0.5f) + half_h;
  const float ux = rot_x(angle, 1.0f, 0.0f);  // one step along a destination row
  const float uy = rot_y(angle, 1.0f, 0.0f);
  const float vx = rot_x(angle, 0.0f, 1.0f);  // one step up a destination column
  const float vy = rot_y(angle, 0.0f, 1.0f);
  const float width = static_cast<float>(w);
  const float height = static_cast<float>(h);

  for (int y = 0; y < h; ++y) {
    const float row_x = start_x + static_cast<float>(y) * vx;
    const float row_y = start_y + static_cast<float>(y) * vy;
    std::uint8_t* dst = out + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
    for (int x = 0; x < w; ++x) {
      const float sx = row_x + static_cast<float>(x) * ux;
      const float sy = row_y + static_cast<float>(x) * uy;
      std::uint8_t* pixel = dst + static_cast<std::size_t>(x) * 4;
      // 0 <= s < size is the same test as 0 <= floor(s) <= size - 1, and truncation is the floor there.
      if (sx >= 0.0f && sx < width && sy >= 0.0f && sy < height) {
        const std::size_t index = static_cast<std::size_t>(static_cast<int>(sy)) * static_cast<std::size_t>(w) +
                                  static_cast<std::size_t>(static_cast<int>(sx));
        std::memcpy(pixel, source.bytes + index * 4, 4);
      } else {
        std::memset(pixel, 0, 4);
      }
    }
  }
  result->Apply();
  return result;
}

VexaIconManager::TextureRef VexaIconManager::ResizeTexture(const Texture2D& pSource, ImageFilterMode pFilterMode,
                                                           float pScale) {
  const int w = pSource.Width();
  const int h = pSource.Height();
  const int new_w = static_cast<int>(std::nearbyint(static_cast<float>(w) * pScale));
  const int new_h = static_cast<int>(std::nearbyint(static_cast<float>(h) * pScale));
  auto result = Texture2D::CreateForOverwrite(new_w, new_h, engine::TextureFormat::RGBA32, false);
  const RgbaView source = ViewAsRgba(pSource);
  const resampling::Image image{reinterpret_cast<const resampling::Pixel*>(source.bytes), w, h};
  const resampling::Filter filter = pFilterMode == ImageFilterMode::Nearest    ? resampling::Filter::Nearest
                                    : pFilterMode == ImageFilterMode::Biliner ? resampling::Filter::Bilinear
                                                                              : resampling::Filter::Average;
  resampling::Resample(image, filter, reinterpret_cast<resampling::Pixel*>(result->RawData().data()), new_w, new_h);
  result->Apply();
  return result;
}

}  // namespace VX
