#include "core/utilities/texture_resampler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/texture2d.h"

namespace VX::resampling {
namespace {

using engine::Texture2D;

// byte / 255 for every byte: the float value of a channel.
const std::array<float, 256>& Channels() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int v = 0; v < 256; ++v) t[static_cast<std::size_t>(v)] = Texture2D::ToChannel(static_cast<std::uint8_t>(v));
    return t;
  }();
  return table;
}

std::uint8_t ChannelOf(std::uint32_t pixel, int c) { return static_cast<std::uint8_t>(pixel >> (8 * c)); }

// Lower-left corner of an output pixel's footprint, in source pixels: o / outSize * inSize.
float SamplePosition(int o, int outSize, int inSize) {
  return static_cast<float>(o) / static_cast<float>(outSize) * static_cast<float>(inSize);
}

// Sample positions reach one past the last pixel when enlarging; such samples take the last one.
int ClampIndex(float position, int size) { return std::clamp(static_cast<int>(position), 0, size - 1); }

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

struct Axis {
  int lo;     // floor of the position (nearest: rounded position; average: first index)
  int hi;     // ceil of the position (average: one past the last index)
  float frac;
};

Axis NearestAxis(int o, int outSize, int inSize) {
  const int index = ClampIndex(std::nearbyint(SamplePosition(o, outSize, inSize)), inSize);
  return Axis{index, index, 0.0f};
}

Axis BilinearAxis(int o, int outSize, int inSize) {
  const float c = SamplePosition(o, outSize, inSize);
  const float lo = std::floor(c);
  return Axis{ClampIndex(lo, inSize), ClampIndex(std::ceil(c), inSize), c - lo};
}

Axis AverageAxis(int o, int outSize, int inSize) {
  const float c = SamplePosition(o, outSize, inSize);
  const float half = static_cast<float>(inSize) / static_cast<float>(outSize) * 0.5f;
  const int lo = std::max(static_cast<int>(std::floor(c - half)), 0);
  const int hi = std::min(static_cast<int>(std::ceil(c + half)), inSize);
  return Axis{lo, hi, 0.0f};
}

std::uint32_t Pack(const std::array<std::uint8_t, 4>& bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// One channel of a bilinear sample, the float way.
std::uint8_t BilinearChannel(const Image& s, const Axis& x, const Axis& y, int c) {
  const auto& ch = Channels();
  const std::size_t w = static_cast<std::size_t>(s.width);
  const auto at = [&](int col, int row) { return ch[ChannelOf(s.pixels[static_cast<std::size_t>(row) * w + static_cast<std::size_t>(col)], c)]; };
  const float top = Lerp(at(x.lo, y.lo), at(x.hi, y.lo), x.frac);
  const float bottom = Lerp(at(x.lo, y.hi), at(x.hi, y.hi), x.frac);
  return Texture2D::ToByte(Lerp(top, bottom, y.frac));
}

// One channel of an average, the float way: rows outer, columns inner, then divided by the count.
std::uint8_t AverageChannel(const Image& s, const Axis& x, const Axis& y, int c) {
  const auto& ch = Channels();
  const std::size_t w = static_cast<std::size_t>(s.width);
  float sum = 0.0f;
  for (int row = y.lo; row < y.hi; ++row) {
    const Pixel* line = s.pixels + static_cast<std::size_t>(row) * w;
    for (int col = x.lo; col < x.hi; ++col) sum += ch[ChannelOf(line[col], c)];
  }
  const int count = (x.hi - x.lo) * (y.hi - y.lo);
  return Texture2D::ToByte(sum / static_cast<float>(count));
}

std::uint32_t OnePixel(const Image& s, Filter filter, const Axis& x, const Axis& y) {
  if (filter == Filter::Nearest) return s.pixels[static_cast<std::size_t>(y.lo) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(x.lo)];
  std::array<std::uint8_t, 4> bytes{};
  for (int c = 0; c < 4; ++c) {
    bytes[static_cast<std::size_t>(c)] = filter == Filter::Bilinear ? BilinearChannel(s, x, y, c) : AverageChannel(s, x, y, c);
  }
  return Pack(bytes);
}

template <class MakeAxis>
std::vector<Axis> Axes(int outSize, int inSize, MakeAxis make) {
  std::vector<Axis> axes(static_cast<std::size_t>(outSize));
  for (int o = 0; o < outSize; ++o) axes[static_cast<std::size_t>(o)] = make(o, outSize, inSize);
  return axes;
}

void ResampleNearest(const Image& s, Pixel* out, int ow, int oh) {
  const std::vector<Axis> xs = Axes(ow, s.width, NearestAxis);
  std::vector<int> columns(xs.size());
  std::transform(xs.begin(), xs.end(), columns.begin(), [](const Axis& a) { return a.lo; });
  for (int oy = 0; oy < oh; ++oy) {
    const Pixel* row = s.pixels + static_cast<std::size_t>(NearestAxis(oy, oh, s.height).lo) * static_cast<std::size_t>(s.width);
    Pixel* dst = out + static_cast<std::size_t>(oy) * static_cast<std::size_t>(ow);
    for (int ox = 0; ox < ow; ++ox) dst[ox] = row[columns[static_cast<std::size_t>(ox)]];
  }
}

// A fraction this close to 0 or 1 moves a bilinear result by less than 255 * 1e-3 (about a quarter) of a byte step
// (plus float noise far below that), so the sample is the pixel it sits on.
constexpr float kSnap = 5e-4f;

// Which pixel a bilinear axis sits on: -1 when it sits between two.
int SnappedIndex(const Axis& a) {
  if (a.frac <= kSnap || a.lo == a.hi) return a.lo;
  if (a.frac >= 1.0f - kSnap) return a.hi;
  return -1;
}

#if defined(__SSE2__)
__m128 PixelAsFloats(std::uint32_t pixel) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(pixel));
  return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
}

// Whether any lane of v (in byte units) lies within tolerance of a rounding half.
bool NearHalf(__m128 v, __m128 tolerance) {
  const __m128 whole = _mm_cvtepi32_ps(_mm_cvttps_epi32(v));
  const __m128 offset = _mm_sub_ps(_mm_sub_ps(v, whole), _mm_set1_ps(0.5f));
  const __m128 distance = _mm_andnot_ps(_mm_set1_ps(-0.0f), offset);
  return _mm_movemask_ps(_mm_cmplt_ps(distance, tolerance)) != 0;
}

std::uint32_t RoundToPixel(__m128 v) {
  const __m128i words = _mm_packs_epi32(_mm_cvtps_epi32(v), _mm_setzero_si128());
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}
#endif

void ResampleBilinear(const Image& s, Pixel* out, int ow, int oh) {
  const std::vector<Axis> xs = Axes(ow, s.width, BilinearAxis);
  std::vector<int> snapped_x(xs.size());
  std::transform(xs.begin(), xs.end(), snapped_x.begin(), SnappedIndex);
  const bool all_columns_snapped = std::all_of(snapped_x.begin(), snapped_x.end(), [](int i) { return i >= 0; });
  const std::size_t w = static_cast<std::size_t>(s.width);
  for (int oy = 0; oy < oh; ++oy) {
    const Axis y = BilinearAxis(oy, oh, s.height);
    const int snapped_y = SnappedIndex(y);
    if (all_columns_snapped && snapped_y >= 0) {
      // Every sample of the row sits on a pixel (whole-number ratios such as halving do this).
      const Pixel* row = s.pixels + static_cast<std::size_t>(snapped_y) * w;
      Pixel* dst = out + static_cast<std::size_t>(oy) * static_cast<std::size_t>(ow);
      for (int ox = 0; ox < ow; ++ox) dst[ox] = row[snapped_x[static_cast<std::size_t>(ox)]];
      continue;
    }
    Pixel* dst = out + static_cast<std::size_t>(oy) * static_cast<std::size_t>(ow);
    const Pixel* top = s.pixels + static_cast<std::size_t>(y.lo) * w;
    const Pixel* bottom = s.pixels + static_cast<std::size_t>(y.hi) * w;
    for (int ox = 0; ox < ow; ++ox) {
      const Axis& x = xs[static_cast<std::size_t>(ox)];
      const int sx = snapped_x[static_cast<std::size_t>(ox)];
      if (sx >= 0 && snapped_y >= 0) {
        dst[ox] = s.pixels[static_cast<std::size_t>(snapped_y) * w + static_cast<std::size_t>(sx)];
        continue;
      }
#if defined(__SSE2__)
      // The same three interpolations on byte-valued floats stay within 1e-4 of a byte step of
      // the float definition; only values within 5e-4 of a half need the definition itself.
      const __m128 fx = _mm_set1_ps(x.frac);
      const __m128 fy = _mm_set1_ps(y.frac);
      const __m128 tl = PixelAsFloats(top[x.lo]);
      const __m128 tr = PixelAsFloats(top[x.hi]);
      const __m128 bl = PixelAsFloats(bottom[x.lo]);
      const __m128 br = PixelAsFloats(bottom[x.hi]);
      const __m128 upper = _mm_add_ps(tl, _mm_mul_ps(_mm_sub_ps(tr, tl), fx));
      const __m128 lower = _mm_add_ps(bl, _mm_mul_ps(_mm_sub_ps(br, bl), fx));
      const __m128 value = _mm_add_ps(upper, _mm_mul_ps(_mm_sub_ps(lower, upper), fy));
      if (!NearHalf(value, _mm_set1_ps(5e-4f))) {
        dst[ox] = RoundToPixel(value);
        continue;
      }
#endif
      dst[ox] = OnePixel(s, Filter::Bilinear, x, y);
    }
  }
}

void ResampleAverage(const Image& s, Pixel* out, int ow, int oh) {
  const std::vector<Axis> xs = Axes(ow, s.width, AverageAxis);
  [[maybe_unused]] const float* channels = Channels().data();
  const std::size_t w = static_cast<std::size_t>(s.width);
  for (int oy = 0; oy < oh; ++oy) {
    const Axis y = AverageAxis(oy, oh, s.height);
    Pixel* dst = out + static_cast<std::size_t>(oy) * static_cast<std::size_t>(ow);
    for (int ox = 0; ox < ow; ++ox) {
      const Axis& x = xs[static_cast<std::size_t>(ox)];
      const int count = (x.hi - x.lo) * (y.hi - y.lo);
#if defined(__SSE2__)
      // Exact integer sums; the float definition differs from their rounded mean only where the
      // mean lies next to a half (its summation noise grows with the count), so such channels
      // are summed the float way. Counts too large for a 32-bit lane take the float way whole.
      if (count <= (1 << 23) / 255) {
        const __m128i zero = _mm_setzero_si128();
        __m128i sum = zero;
        for (int row = y.lo; row < y.hi; ++row) {
          const Pixel* line = s.pixels + static_cast<std::size_t>(row) * w;
          for (int col = x.lo; col < x.hi; ++col) {
            const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(line[col]));
            sum = _mm_add_epi32(sum, _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
          }
        }
        const __m128 mean = _mm_mul_ps(_mm_cvtepi32_ps(sum), _mm_set1_ps(1.0f / static_cast<float>(count)));
        const __m128 tolerance = _mm_set1_ps(3e-5f * static_cast<float>(count + 3) + 1e-4f);
        const __m128 whole = _mm_cvtepi32_ps(_mm_cvttps_epi32(mean));
        const __m128 offset = _mm_sub_ps(_mm_sub_ps(mean, whole), _mm_set1_ps(0.5f));
        const int near = _mm_movemask_ps(_mm_cmplt_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), offset), tolerance));
        std::uint32_t pixel = RoundToPixel(mean);
        if (near != 0) {
          // The float sums of all four channels at once, in the defined order.
          __m128 sums = _mm_setzero_ps();
          for (int row = y.lo; row < y.hi; ++row) {
            const Pixel* line = s.pixels + static_cast<std::size_t>(row) * w;
            for (int col = x.lo; col < x.hi; ++col) {
              const std::uint32_t p = line[col];
              sums = _mm_add_ps(sums, _mm_setr_ps(channels[p & 0xFF], channels[(p >> 8) & 0xFF],
                                                  channels[(p >> 16) & 0xFF], channels[p >> 24]));
            }
          }
          // Texture2D::ToByte on four lanes: limit to 0..1 (NaN to 0), scale, round halves to even.
          const __m128 means = _mm_div_ps(sums, _mm_set1_ps(static_cast<float>(count)));
          const __m128 limited = _mm_min_ps(_mm_max_ps(means, _mm_setzero_ps()), _mm_set1_ps(1.0f));
          const std::uint32_t exact = RoundToPixel(_mm_mul_ps(limited, _mm_set1_ps(255.0f)));
          std::uint32_t lanes = 0;
          for (int c = 0; c < 4; ++c) lanes |= ((near >> c) & 1u) * (0xFFu << (8 * c));
          pixel = (pixel & ~lanes) | (exact & lanes);
        }
        dst[ox] = pixel;
        continue;
      }
#endif
      dst[ox] = OnePixel(s, Filter::Average, x, y);
    }
  }
}

}  // namespace

std::uint32_t ResampleOne(const Image& source, Filter filter, int outWidth, int outHeight, int ox, int oy) {
  switch (filter) {
    case Filter::Nearest:
      return OnePixel(source, filter, NearestAxis(ox, outWidth, source.width), NearestAxis(oy, outHeight, source.height));
    case Filter::Bilinear:
      return OnePixel(source, filter, BilinearAxis(ox, outWidth, source.width), BilinearAxis(oy, outHeight, source.height));
    case Filter::Average:
      return OnePixel(source, filter, AverageAxis(ox, outWidth, source.width), AverageAxis(oy, outHeight, source.height));
  }
  return 0;
}

void Resample(const Image& source, Filter filter, Pixel* out, int outWidth, int outHeight) {
  switch (filter) {
    case Filter::Nearest: ResampleNearest(source, out, outWidth, outHeight); break;
    case Filter::Bilinear: ResampleBilinear(source, out, outWidth, outHeight); break;
    case Filter::Average: ResampleAverage(source, out, outWidth, outHeight); break;
  }
}

}  // namespace VX::resampling
