#pragma once
// Small textures made on the processor: cached single-colour icons, cached resource textures,
// HTML colour parsing, rotation and rescaling.
//
// Main thread only; the caches are not locked and keep their textures for the whole run.
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/color.h"
#include "engine/render/texture2d.h"

namespace VX {

class VexaIconManager {
 public:
  VexaIconManager() = delete;

  enum class ImageFilterMode { Nearest = 0, Biliner = 1, Average = 2 };

  // Float keys compare as values do, except that every NaN is one key and -0 is 0, so that a key
  // computed twice from the same request always finds its entry.
  struct FloatKeyHash {
    std::size_t operator()(float key) const { return std::hash<std::uint32_t>{}(Canonical(key)); }
  };
  struct FloatKeyEqual {
    bool operator()(float a, float b) const { return Canonical(a) == Canonical(b); }
  };
  using TextureRef = std::shared_ptr<engine::Texture2D>;

  // Textures by resource path; entries are never removed.
  static inline std::unordered_map<std::string, TextureRef> Icons;
  // Single-colour textures by colour-and-size key; entries are replaced, never removed.
  static inline std::unordered_map<float, TextureRef, FloatKeyHash, FloatKeyEqual> ColorIcons;

  // The parsed colour, or fallback (opaque black unless given) when the text does not parse.
  static engine::Color GetColorFromHtml(std::string_view htmlString);
  static engine::Color GetColorFromHtml(std::string_view htmlString, const engine::Color& fallback);
  // A 1 x 1 icon of the parsed colour.
  static TextureRef GetIconFromHtmlColorString(std::string_view htmlString);
  static TextureRef GetIconFromHtmlColorString(std::string_view htmlString, const engine::Color& fallback);

  // The cached width x height texture of one colour. The cache key is
  //   width * 10 + (a * 100 + (b * 1000 + (r * 100000 + g * 10000))) + height
  // in 32-bit floats, so some different requests share a texture (width 1 and height 10 against
  // width 2 and height 0, red 0.1 against green 1). A destroyed texture is made again.
  static TextureRef GetIcon(const engine::Color& color, int width, int height);

  // The cached texture of the resource at path (Resources::Load<Texture2D>). A path that names no
  // texture caches a 1 x 1 placeholder that later calls return without trying again; a cached
  // texture is returned even after it was destroyed.
  static TextureRef GetIconAtPath(const std::string& path);

  // The colour-and-size key of GetIcon.
  static float IconKey(const engine::Color& color, int width, int height);

  // A new texture of the same size, turned by angle degrees about its centre: each pixel takes the
  // source pixel under its centre on a grid of unit steps rotated by angle. Positions off the
  // source give transparent black.
  static TextureRef Rotate(const engine::Texture2D& tex, float angle);

  // A new RGBA32 texture, without smaller levels, scaled by pScale (each side rounded to the
  // nearest integer, halves to even). Output pixels sample the source at the lower-left corners of
  // their footprints; when enlarging, samples that fall one past the last column or row take the
  // last one. The source stays as it is.
  static TextureRef ResizeTexture(const engine::Texture2D& pSource, ImageFilterMode pFilterMode,
                                  float pScale);

  // A new newWidth x newHeight texture in the engine's default format, the source stretched onto
  // it on the graphics device with point sampling. The source is left set to point sampling.
  static TextureRef Resize(engine::Texture2D& source, int newWidth, int newHeight);

 private:
  friend struct VexaIconManagerTestAccess;

  static std::uint32_t Canonical(float key) {
    if (key != key) return 0x7FC00000u;  // NaN
    if (key == 0.0f) return 0;           // -0
    return std::bit_cast<std::uint32_t>(key);
  }

  // The pixel at (floor x, floor y), or transparent black off the texture.
  static engine::Color getPixel(const engine::Texture2D& tex, float x, float y);
  // (x, y) turned by angle degrees: x cos a - y sin a, and y cos a + x sin a.
  static float rot_x(float angle, float x, float y);
  static float rot_y(float angle, float x, float y);
};

}  // namespace VX
