#pragma once
// The processor-side resampling behind VexaIconManager::ResizeTexture.
//
// The filters are defined on float colours (byte / 255) with 32-bit float arithmetic; the kernels
// here work on the 8-bit pixels and give exactly the bytes the float definition gives. Where a
// shortcut cannot prove that (a channel whose value lies next to a rounding half), they compute
// that channel the float way.
#include <cstdint>

namespace VX::resampling {

enum class Filter { Nearest, Bilinear, Average };

// One RGBA pixel read straight from a texture's byte array (red in the lowest byte on the
// little-endian machines we build for); may_alias makes that access well-defined.
typedef std::uint32_t Pixel __attribute__((__may_alias__));

struct Image {
  const Pixel* pixels;  // RGBA, 8 bits a channel, bottom row first
  int width;
  int height;
};

// Fills out (outWidth * outHeight RGBA pixels, bottom row first).
void Resample(const Image& source, Filter filter, Pixel* out, int outWidth, int outHeight);

// The float definition, pixel by pixel, for one output pixel; the kernels fall back on it.
std::uint32_t ResampleOne(const Image& source, Filter filter, int outWidth, int outHeight, int ox, int oy);

}  // namespace VX::resampling
