#include "core/utilities/texture_resampler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#define VORRIN_RESAMPLE_AVX2 1
#endif

#include "engine/render/texture2d.h"

namespace VX::resampling {
namespace {

using engine::Texture2D;

// 1/255 split into a float and the float nearest to the rest.
[[maybe_unused]] constexpr float kChannelHigh = 1.0f / 255.0f;
[[maybe_unused]] constexpr float kChannelLow =
    static_cast<float>(1.0 / 255.0 - static_cast<double>(1.0f / 255.0f));

// byte / 255 for every byte: the float value of a channel.
const std::array<float, 256>& Channels() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int v = 0; v < 256; ++v)
      t[static_cast<std::size_t>(v)] = Texture2D::ToChannel(static_cast<std::uint8_t>(v));
    return t;
  }();
  return table;
}

std::uint8_t ChannelOf(std::uint32_t pixel, int c) {
  return static_cast<std::uint8_t>(pixel >> (8 * c));
}

// Lower-left corner of an output pixel's footprint, in source pixels: o / outSize * inSize,
// rounded to a float before anything else uses it. Inlined into the functions built for FMA
// processors, an optimising compiler may otherwise fuse the multiplication with the subtraction
// of the half extent (or of the floor) that follows and skip this rounding, which moves a
// footprint by a row or column wherever the product lies just off a whole number (it did: the
// whole second output row of a 1080-row halving took three source rows). The volatile round trip
// forces the rounding; it costs a few nanoseconds per output row and column.
float SamplePosition(int o, int outSize, int inSize) {
  volatile float position = static_cast<float>(o) / static_cast<float>(outSize) * static_cast<float>(inSize);
  return position;
}

// Sample positions reach one past the last pixel when enlarging; such samples take the last one.
int ClampIndex(float position, int size) {
  return std::clamp(static_cast<int>(position), 0, size - 1);
}

float Lerp(float a, float b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

struct Axis {
  int lo;  // floor of the position (nearest: rounded position; average: first index)
  int hi;  // ceil of the position (average: one past the last index)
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
  const auto at = [&](int col, int row) {
    return ch[ChannelOf(s.pixels[static_cast<std::size_t>(row) * w + static_cast<std::size_t>(col)], c)];
  };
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
  if (filter == Filter::Nearest)
    return s.pixels[static_cast<std::size_t>(y.lo) * static_cast<std::size_t>(s.width) +
                    static_cast<std::size_t>(x.lo)];
  std::array<std::uint8_t, 4> bytes{};
  for (int c = 0; c < 4; ++c) {
    bytes[static_cast<std::size_t>(c)] =
        filter == Filter::Bilinear ? BilinearChannel(s, x, y, c) : AverageChannel(s, x, y, c);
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
    const Pixel* row = s.pixels + static_cast<std::size_t>(NearestAxis(oy, oh, s.height).lo) *
                                      static_cast<std::size_t>(s.width);
    Pixel* dst = out + static_cast<std::size_t>(oy) * static_cast<std::size_t>(ow);
    for (int ox = 0; ox < ow; ++ox) dst[ox] = row[columns[static_cast<std::size_t>(ox)]];
  }
}

// A fraction this close to 0 or 1 moves a bilinear result by less than 255 * 1e-3 (about a quarter) of a byte
// step (plus float noise far below that), so the sample is the pixel it sits on.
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
  const bool all_columns_snapped =
      std::all_of(snapped_x.begin(), snapped_x.end(), [](int i) { return i >= 0; });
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
    [[maybe_unused]] const Pixel* top = s.pixels + static_cast<std::size_t>(y.lo) * w;
    [[maybe_unused]] const Pixel* bottom = s.pixels + static_cast<std::size_t>(y.hi) * w;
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
  [[maybe_unused]] const std::size_t w = static_cast<std::size_t>(s.width);
  for (int oy = 0; oy < oh; ++oy) {
    const Axis y = AverageAxis(oy, oh, s.height);
    Pixel* dst = out + static_cast<std::size_t>(oy) * static_cast<std::size_t>(ow);
    for (int ox = 0; ox < ow; ++ox) {
      const Axis& x = xs[static_cast<std::size_t>(ox)];
      [[maybe_unused]] const int count = (x.hi - x.lo) * (y.hi - y.lo);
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

#if defined(VORRIN_RESAMPLE_AVX2)
// The average exactly as defined, eight lanes at a time: two output pixels whose footprints are
// equally wide share one register, and every footprint pixel is turned into byte / 255 and added
// in the defined order (rows outer, columns inner). byte / 255 is computed as
// fma(byte, hi, byte * lo) with hi + lo = 1/255 to twice float precision, which rounds to the
// same float as the division for every byte (a test checks all 256).
// The eight channels in the low eight bytes as byte / 255.
__attribute__((target("avx2,fma"))) __m256 ChannelsOfBytes(__m128i bytes) {
  const __m256 values = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(bytes));
  const __m256 low = _mm256_mul_ps(values, _mm256_set1_ps(kChannelLow));
  return _mm256_fmadd_ps(values, _mm256_set1_ps(kChannelHigh), low);
}

__attribute__((target("avx2,fma"))) __m256 ChannelsOfTwo(std::uint32_t a, std::uint32_t b) {
  return ChannelsOfBytes(
      _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(a)), _mm_cvtsi32_si128(static_cast<int>(b))));
}

// Whether output pixels ox to ox + 3 have footprints two columns wide, side by side.
bool TwoWideRun(const std::vector<Axis>& xs, int ox) {
  const int first = xs[static_cast<std::size_t>(ox)].lo;
  for (int k = 0; k < 4; ++k) {
    const Axis& a = xs[static_cast<std::size_t>(ox + k)];
    if (a.lo != first + 2 * k || a.hi != a.lo + 2) return false;
  }
  return true;
}

__attribute__((target("avx2,fma"))) __m256 MeansOf(__m256 sums, int count) {
  // Dividing by a power of two is exactly multiplying by its reciprocal, and much cheaper.
  if ((count & (count - 1)) == 0)
    return _mm256_mul_ps(sums, _mm256_set1_ps(1.0f / static_cast<float>(count)));
  return _mm256_div_ps(sums, _mm256_set1_ps(static_cast<float>(count)));
}

// Texture2D::ToByte of eight lanes as 32-bit integers: limited to 0..1, times 255, rounded halves
// to even.
__attribute__((target("avx2,fma"))) __m256i BytesOf(__m256 means) {
  const __m256 limited = _mm256_min_ps(_mm256_max_ps(means, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
  return _mm256_cvtps_epi32(_mm256_mul_ps(limited, _mm256_set1_ps(255.0f)));
}

// Four output pixels whose footprints are two columns wide, side by side from column first (the
// usual case when halving): two loads a row, two independent sums. Returns 4.
__attribute__((target("avx2,fma"))) int AverageFourTwoWide(const Image& s, int first, const Axis& y, int rows,
                                                           Pixel* dst) {
  const __m128i order = _mm_setr_epi8(0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 13, 14, 15);
  __m256 left = _mm256_setzero_ps();   // output pixels 0 and 1
  __m256 right = _mm256_setzero_ps();  // output pixels 2 and 3
  for (int row = y.lo; row < y.hi; ++row) {
    const Pixel* line = s.pixels + static_cast<std::size_t>(row) * static_cast<std::size_t>(s.width) + first;
    const __m128i l = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line)), order);
    const __m128i r = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + 4)), order);
    left = _mm256_add_ps(left, ChannelsOfBytes(l));
    right = _mm256_add_ps(right, ChannelsOfBytes(r));
    left = _mm256_add_ps(left, ChannelsOfBytes(_mm_unpackhi_epi64(l, l)));
    right = _mm256_add_ps(right, ChannelsOfBytes(_mm_unpackhi_epi64(r, r)));
  }
  const int count = 2 * rows;
  const __m256i a = BytesOf(MeansOf(left, count));
  const __m256i b = BytesOf(MeansOf(right, count));
  const __m128i words_a = _mm_packs_epi32(_mm256_castsi256_si128(a), _mm256_extracti128_si256(a, 1));
  const __m128i words_b = _mm_packs_epi32(_mm256_castsi256_si128(b), _mm256_extracti128_si256(b, 1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(words_a, words_b));
  return 4;
}

// Output pixels ox to ox + count - 1 of one output row, footprint by footprint: two output
// pixels whose footprints are equally wide share one register. Handles the columns that the tiled
// kernel below does not (clipped edges, wider footprints, short runs) and every other ratio.
__attribute__((target("avx2,fma"))) void AveragePairs(const Image& s, const std::vector<Axis>& xs,
                                                      const Axis& y, int ox, int end, Pixel* dst) {
  const std::size_t w = static_cast<std::size_t>(s.width);
  const int rows = y.hi - y.lo;
  while (ox < end) {
    if (ox + 3 < end && TwoWideRun(xs, ox)) {
      ox += AverageFourTwoWide(s, xs[static_cast<std::size_t>(ox)].lo, y, rows, dst + ox);
      continue;
    }
    const Axis& a = xs[static_cast<std::size_t>(ox)];
    const int columns = a.hi - a.lo;
    // The second pixel of the pair; a lone pixel pairs with itself.
    const bool pair =
        ox + 1 < end &&
        xs[static_cast<std::size_t>(ox) + 1].hi - xs[static_cast<std::size_t>(ox) + 1].lo == columns;
    const Axis& b = pair ? xs[static_cast<std::size_t>(ox) + 1] : a;
    __m256 sums = _mm256_setzero_ps();
    for (int row = y.lo; row < y.hi; ++row) {
      const Pixel* line = s.pixels + static_cast<std::size_t>(row) * w;
      for (int k = 0; k < columns; ++k)
        sums = _mm256_add_ps(sums, ChannelsOfTwo(line[a.lo + k], line[b.lo + k]));
    }
    const __m256i rounded = BytesOf(MeansOf(sums, columns * rows));
    const __m128i words =
        _mm_packs_epi32(_mm256_castsi256_si128(rounded), _mm256_extracti128_si256(rounded, 1));
    const __m128i bytes = _mm_packus_epi16(words, words);
    dst[ox] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
    if (pair) dst[ox + 1] = static_cast<std::uint32_t>(_mm_extract_epi32(bytes, 1));
    ox += pair ? 2 : 1;
  }
}

// Where the footprints of an output row tile the source row: output column ox covering Tile
// (2 or 4) columns from Tile * ox + offset. Halving and quartering follow that pattern almost
// everywhere; float rounding of the sample position widens a few footprints by one column, and
// the first is clipped at the edge. Those are the exceptions, made one by one.
struct TiledLayout {
  int tile = 0;  // 0: the footprints follow no such pattern
  int offset = 0;
  int first = 0;  // output columns first to end - 1 lie inside the source (end - first >= kTiledBlock)
  int end = 0;
  std::vector<std::pair<int, int>> exceptions;  // [from, to) output columns off the pattern
};

// Output pixels the tiled kernel makes at a time.
constexpr int kTiledBlock = 8;

TiledLayout TiledLayoutOf(const std::vector<Axis>& xs, int inSize) {
  TiledLayout layout;
  const int n = static_cast<int>(xs.size());
  const int middle = n / 2;
  const int tile = xs[static_cast<std::size_t>(middle)].hi - xs[static_cast<std::size_t>(middle)].lo;
  if (tile != 2 && tile != 4) return layout;
  const int offset = xs[static_cast<std::size_t>(middle)].lo - tile * middle;
  const int first = std::max(0, (-offset + tile - 1) / tile);
  const int end = std::min(n, (inSize - offset) / tile);
  if (end - first < kTiledBlock) return layout;
  layout = TiledLayout{tile, offset, first, end, {}};
  for (int ox = 0; ox < n; ++ox) {
    const Axis& a = xs[static_cast<std::size_t>(ox)];
    if (a.lo == tile * ox + offset && a.hi == a.lo + tile) continue;
    if (!layout.exceptions.empty() && layout.exceptions.back().second == ox)
      layout.exceptions.back().second = ox + 1;
    else
      layout.exceptions.emplace_back(ox, ox + 1);
  }
  return layout;
}

// Picks pixel i (0 to 3) of each 128-bit half of a register of eight pixels and spreads its four
// channels over four 32-bit lanes: [pixel i | pixel 4 + i].
__attribute__((target("avx2,fma"))) __m256i PixelPicker(int i) {
  const auto b = [i](int channel) { return static_cast<char>(4 * i + channel); };
  const char z = static_cast<char>(0x80);
  return _mm256_setr_epi8(b(0), z, z, z, b(1), z, z, z, b(2), z, z, z, b(3), z, z, z,  //
                          b(0), z, z, z, b(1), z, z, z, b(2), z, z, z, b(3), z, z, z);
}

struct Pickers {
  __m256i p0, p1, p2, p3;
};

// The tiled kernels sum every channel value times a power of two, which changes no rounding and
// makes the conversion of a byte v one instruction: v / 255 * 2^33 is fma(v, kScaledHigh, -v),
// one rounding of v * 2^33 * (kChannelHigh - 2^-33), and 2^-33 lies close enough to the rest of
// 1/255 (kChannelLow) for that rounding to give the same float as the division for every byte
// (the byte-for-byte tests run through every value).
//
// The byte needs no conversion at all: the 32-bit lane holding just the byte, read as a float, is
// the subnormal v * 2^-149, and the same fused multiply-subtract on it gives v / 255 * 2^-116
// exactly (a normal float for every byte but 0, so it rounds as the 2^33 one does). That takes the
// integer-to-float conversion, which has one execution port on the processors we measure, out of
// the loop. It needs subnormal inputs taken as they are, the default; under the
// denormals-are-zero mode (DAZ) the kernels convert each byte first (Raw = false).
constexpr float kTwoTo33 = 8589934592.0f;
constexpr float kScaledHigh = kChannelHigh * kTwoTo33;

template <bool Raw>
constexpr float kSumScale = Raw ? 0x1p-116f : 0x1p33f;  // the sums are the definition's times this

bool SubnormalInputsKept() {
  return (_mm_getcsr() & 0x0040) == 0;  // MXCSR bit 6: denormals are zero
}

// byte / 255 * kSumScale of the channels that picker selects from eight pixels.
template <bool Raw>
__attribute__((target("avx2,fma"), always_inline)) inline __m256 Picked(__m256i pixels, __m256i picker) {
  const __m256i bytes = _mm256_shuffle_epi8(pixels, picker);
  const __m256 values = Raw ? _mm256_castsi256_ps(bytes) : _mm256_cvtepi32_ps(bytes);
  return _mm256_fmsub_ps(values, _mm256_set1_ps(kScaledHigh), values);
}

__attribute__((target("avx2,fma"), always_inline)) inline __m256i LoadEight(const Pixel* line, int i) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + 8 * i));
}

template <bool FirstRow>
__attribute__((target("avx2,fma"), always_inline)) inline void Start(__m256& sum, __m256 value) {
  sum = FirstRow ? value : _mm256_add_ps(sum, value);
}

template <int Tile, bool FirstRow, bool Raw>
__attribute__((target("avx2,fma"), always_inline)) inline void AddTiledRow(const Pixel* line,
                                                                           const Pickers& k, __m256& s0,
                                                                           __m256& s1, __m256& s2,
                                                                           __m256& s3) {
  if constexpr (Tile == 2) {
    const __m256i a = LoadEight(line, 0);
    const __m256i b = LoadEight(line, 1);
    Start<FirstRow>(s0, Picked<Raw>(a, k.p0));
    Start<FirstRow>(s1, Picked<Raw>(a, k.p2));
    Start<FirstRow>(s2, Picked<Raw>(b, k.p0));
    Start<FirstRow>(s3, Picked<Raw>(b, k.p2));
    s0 = _mm256_add_ps(s0, Picked<Raw>(a, k.p1));
    s1 = _mm256_add_ps(s1, Picked<Raw>(a, k.p3));
    s2 = _mm256_add_ps(s2, Picked<Raw>(b, k.p1));
    s3 = _mm256_add_ps(s3, Picked<Raw>(b, k.p3));
  } else {
    const __m256i a = LoadEight(line, 0);
    const __m256i b = LoadEight(line, 1);
    const __m256i c = LoadEight(line, 2);
    const __m256i d = LoadEight(line, 3);
    Start<FirstRow>(s0, Picked<Raw>(a, k.p0));
    Start<FirstRow>(s1, Picked<Raw>(b, k.p0));
    Start<FirstRow>(s2, Picked<Raw>(c, k.p0));
    Start<FirstRow>(s3, Picked<Raw>(d, k.p0));
    s0 = _mm256_add_ps(s0, Picked<Raw>(a, k.p1));
    s1 = _mm256_add_ps(s1, Picked<Raw>(b, k.p1));
    s2 = _mm256_add_ps(s2, Picked<Raw>(c, k.p1));
    s3 = _mm256_add_ps(s3, Picked<Raw>(d, k.p1));
    s0 = _mm256_add_ps(s0, Picked<Raw>(a, k.p2));
    s1 = _mm256_add_ps(s1, Picked<Raw>(b, k.p2));
    s2 = _mm256_add_ps(s2, Picked<Raw>(c, k.p2));
    s3 = _mm256_add_ps(s3, Picked<Raw>(d, k.p2));
    s0 = _mm256_add_ps(s0, Picked<Raw>(a, k.p3));
    s1 = _mm256_add_ps(s1, Picked<Raw>(b, k.p3));
    s2 = _mm256_add_ps(s2, Picked<Raw>(c, k.p3));
    s3 = _mm256_add_ps(s3, Picked<Raw>(d, k.p3));
  }
}

// How sums (times kSumScale) of count values become bytes: mean = sum / count, times 255. When
// count is a power of two the division is exact, so one multiplication by 255 / count rounds the
// same way. Otherwise the scale comes off first (exactly: a power of two on a normal float) so
// that the quotient is not a subnormal that would round more coarsely than the definition's.
struct Scaling {
  bool power_of_two;
  __m256 factor;  // 255 / count / kSumScale, or 1 / kSumScale
  __m256 count;
};

template <bool Raw>
__attribute__((target("avx2,fma"))) Scaling ScalingFor(int count) {
  const bool power_of_two = (count & (count - 1)) == 0;
  const float unscale = 1.0f / kSumScale<Raw>;
  return Scaling{power_of_two,
                 _mm256_set1_ps(power_of_two ? 255.0f / static_cast<float>(count) * unscale : unscale),
                 _mm256_set1_ps(static_cast<float>(count))};
}

__attribute__((target("avx2,fma"), always_inline)) inline __m256i ScaledBytes(__m256 sum,
                                                                              const Scaling& scaling) {
  const __m256 scaled = scaling.power_of_two
                            ? _mm256_mul_ps(sum, scaling.factor)
                            : _mm256_mul_ps(_mm256_div_ps(_mm256_mul_ps(sum, scaling.factor), scaling.count),
                                            _mm256_set1_ps(255.0f));
  return _mm256_cvtps_epi32(scaled);  // halves to even; a mean never exceeds 1, so no limiting is needed
}

// The packed bytes of a block in output order: tile 2 leaves pixels 0 1 4 5 | 2 3 6 7, tile 4
// leaves 0 2 4 6 | 1 3 5 7.
template <int Tile>
__attribute__((target("avx2,fma"), always_inline)) inline __m256i InPixelOrder(__m256i packed) {
  return Tile == 2 ? _mm256_permute4x64_epi64(packed, 0xD8)
                   : _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
}

// Eight output pixels whose footprints tile the source from line[0], rows source rows from line
// on, stride pixels apart. Every channel is summed in its own lane in the defined order, so the
// sums are exactly the float definition's (times kSumScale).
template <int Tile, bool Raw>
__attribute__((target("avx2,fma"))) inline void AverageEightTiled(const Pixel* line, std::size_t stride,
                                                                  int rows, const Scaling& scaling,
                                                                  const Pickers& k, Pixel* dst) {
  __m256 s0, s1, s2, s3;
  AddTiledRow<Tile, true, Raw>(line, k, s0, s1, s2, s3);
  for (int row = 1; row < rows; ++row)
    AddTiledRow<Tile, false, Raw>(line + stride * static_cast<std::size_t>(row), k, s0, s1, s2, s3);
  const __m256i packed =
      _mm256_packus_epi16(_mm256_packs_epi32(ScaledBytes(s0, scaling), ScaledBytes(s1, scaling)),
                          _mm256_packs_epi32(ScaledBytes(s2, scaling), ScaledBytes(s3, scaling)));
  // Tile 2 leaves pixels 0 1 4 5 | 2 3 6 7, tile 4 leaves 0 2 4 6 | 1 3 5 7.
  const __m256i ordered =
      Tile == 2 ? _mm256_permute4x64_epi64(packed, 0xD8)
                : _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), ordered);
}

// Two blocks of AverageEightTiled side by side (the second eight output pixels later), their
// loads ahead of their arithmetic: twice the independent chains for the out-of-order window.
// Rows is the number of source rows when fixed at compile time (2 for halving), 0 to take rows.
template <int Tile, bool Raw, int Rows>
__attribute__((target("avx2,fma"))) inline void AverageSixteenTiled(const Pixel* line, std::size_t stride,
                                                                    int rows, const Scaling& scaling,
                                                                    const Pickers& k, Pixel* dst) {
  if constexpr (Rows > 0) rows = Rows;
  const Pixel* second = line + Tile * kTiledBlock;
  __m256 s0, s1, s2, s3, t0, t1, t2, t3;
  AddTiledRow<Tile, true, Raw>(line, k, s0, s1, s2, s3);
  AddTiledRow<Tile, true, Raw>(second, k, t0, t1, t2, t3);
  for (int row = 1; row < rows; ++row) {
    const std::size_t at = stride * static_cast<std::size_t>(row);
    AddTiledRow<Tile, false, Raw>(line + at, k, s0, s1, s2, s3);
    AddTiledRow<Tile, false, Raw>(second + at, k, t0, t1, t2, t3);
  }
  const __m256i first_packed =
      _mm256_packus_epi16(_mm256_packs_epi32(ScaledBytes(s0, scaling), ScaledBytes(s1, scaling)),
                          _mm256_packs_epi32(ScaledBytes(s2, scaling), ScaledBytes(s3, scaling)));
  const __m256i second_packed =
      _mm256_packus_epi16(_mm256_packs_epi32(ScaledBytes(t0, scaling), ScaledBytes(t1, scaling)),
                          _mm256_packs_epi32(ScaledBytes(t2, scaling), ScaledBytes(t3, scaling)));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), InPixelOrder<Tile>(first_packed));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + kTiledBlock), InPixelOrder<Tile>(second_packed));
}

// The output columns off the tiled pattern, the same in every output row, planned once an image.
// Footprints up to four columns wide whose four pixels from the first lie inside the row go two at
// a time (equal widths paired; a lone one pairs with itself); the rest go one by one through
// AveragePairs. Halving has about 2 % such columns (float rounding of the sample position widens
// a footprint to three columns) plus the first, clipped to one.
struct ExceptionPair {
  int a, b;        // output columns (a lone column pairs with itself)
  int lo_a, lo_b;  // the first source column of each footprint
};

struct ExceptionPlan {
  std::vector<ExceptionPair> pairs;  // by footprint width: 1 wide up to ends[0], 2 wide up to ends[1], ...
  std::array<std::size_t, 4> ends{};
  std::vector<int> singles;
};

ExceptionPlan ExceptionPlanOf(const TiledLayout& layout, const std::vector<Axis>& xs, int inSize) {
  ExceptionPlan plan;
  std::array<std::vector<int>, 5> by_width;
  for (const auto& [from, to] : layout.exceptions) {
    for (int ox = from; ox < to; ++ox) {
      const Axis& a = xs[static_cast<std::size_t>(ox)];
      const int width = a.hi - a.lo;
      if (width >= 1 && width <= 4 && a.lo + 4 <= inSize)
        by_width[static_cast<std::size_t>(width)].push_back(ox);
      else
        plan.singles.push_back(ox);
    }
  }
  for (std::size_t width = 1; width <= 4; ++width) {
    const std::vector<int>& columns = by_width[width];
    for (std::size_t i = 0; i < columns.size(); i += 2) {
      const int a = columns[i];
      const int b = columns[std::min(i + 1, columns.size() - 1)];
      plan.pairs.push_back(
          ExceptionPair{a, b, xs[static_cast<std::size_t>(a)].lo, xs[static_cast<std::size_t>(b)].lo});
    }
    plan.ends[width - 1] = plan.pairs.size();
  }
  return plan;
}

// The footprint sums of two output pixels a and b of one output row whose footprints are Columns
// (1 to 4) wide: one 16-byte load of each a row, both in one register, summed in the defined
// order.
//
// Rows is the number of source rows when known at compile time (2 for halving, where most output
// rows have two), 0 to take it from y.
template <int Columns, int Rows, bool Raw>
__attribute__((target("avx2,fma"), always_inline)) inline __m256 NarrowPairSums(const Image& s, int a, int b,
                                                                                const Axis& y,
                                                                                const Pickers& k) {
  const std::size_t w = static_cast<std::size_t>(s.width);
  const int rows = Rows > 0 ? Rows : y.hi - y.lo;
  __m256 sum = _mm256_setzero_ps();  // 0 + v is exactly v, so starting from 0 changes no rounding
  for (int row = 0; row < rows; ++row) {
    const Pixel* line = s.pixels + static_cast<std::size_t>(y.lo + row) * w;
    const __m256i v = _mm256_set_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + b)),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + a)));
    sum = _mm256_add_ps(sum, Picked<Raw>(v, k.p0));
    if constexpr (Columns > 1) sum = _mm256_add_ps(sum, Picked<Raw>(v, k.p1));
    if constexpr (Columns > 2) sum = _mm256_add_ps(sum, Picked<Raw>(v, k.p2));
    if constexpr (Columns > 3) sum = _mm256_add_ps(sum, Picked<Raw>(v, k.p3));
  }
  return sum;
}

__attribute__((target("avx2,fma"), always_inline)) inline void StorePair(__m256i rounded, Pixel* dst_a,
                                                                         Pixel* dst_b) {
  const __m128i words =
      _mm_packs_epi32(_mm256_castsi256_si128(rounded), _mm256_extracti128_si256(rounded, 1));
  const __m128i bytes = _mm_packus_epi16(words, words);
  *dst_a = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
  *dst_b = static_cast<std::uint32_t>(_mm_extract_epi32(bytes, 1));
}

// The pairs [from, to) of the plan, all Columns wide. Each pair is a chain of dependent additions
// (six for three-wide footprints over two rows) and a division, so four pairs go side by side,
// straight-line code with the row count fixed where it is 2, for the chains to overlap.
template <int Columns, int Rows, bool Raw>
__attribute__((target("avx2,fma"), always_inline)) inline void AverageNarrowPairsOf(
    const Image& s, const ExceptionPair* from, const ExceptionPair* to, const Axis& y, const Pickers& k,
    const Scaling& scaling, Pixel* dst) {
  for (; to - from >= 4; from += 4) {
    const __m256 first = NarrowPairSums<Columns, Rows, Raw>(s, from[0].lo_a, from[0].lo_b, y, k);
    const __m256 second = NarrowPairSums<Columns, Rows, Raw>(s, from[1].lo_a, from[1].lo_b, y, k);
    const __m256 third = NarrowPairSums<Columns, Rows, Raw>(s, from[2].lo_a, from[2].lo_b, y, k);
    const __m256 fourth = NarrowPairSums<Columns, Rows, Raw>(s, from[3].lo_a, from[3].lo_b, y, k);
    StorePair(ScaledBytes(first, scaling), dst + from[0].a, dst + from[0].b);
    StorePair(ScaledBytes(second, scaling), dst + from[1].a, dst + from[1].b);
    StorePair(ScaledBytes(third, scaling), dst + from[2].a, dst + from[2].b);
    StorePair(ScaledBytes(fourth, scaling), dst + from[3].a, dst + from[3].b);
  }
  for (; from != to; ++from) {
    const __m256 sum = NarrowPairSums<Columns, Rows, Raw>(s, from->lo_a, from->lo_b, y, k);
    StorePair(ScaledBytes(sum, scaling), dst + from->a, dst + from->b);
  }
}

template <int Columns, bool Raw>
__attribute__((target("avx2,fma"))) void AverageNarrowPairs(const Image& s, const ExceptionPair* from,
                                                            const ExceptionPair* to, const Axis& y,
                                                            const Pickers& k, Pixel* dst) {
  if (from == to) return;
  const Scaling scaling = ScalingFor<Raw>(Columns * (y.hi - y.lo));
  if (y.hi - y.lo == 2)
    AverageNarrowPairsOf<Columns, 2, Raw>(s, from, to, y, k, scaling, dst);
  else
    AverageNarrowPairsOf<Columns, 0, Raw>(s, from, to, y, k, scaling, dst);
}

// Asks for the cache lines of rows source rows from line on that a block of eight Tile-wide
// footprints will read (one 64-byte line a row for halving, two for quartering).
template <int Tile>
__attribute__((target("avx2,fma"), always_inline)) inline void PrefetchBlock(const Pixel* line,
                                                                             std::size_t stride, int rows) {
  for (int row = 0; row < rows; ++row) {
    const Pixel* at = line + stride * static_cast<std::size_t>(row);
    _mm_prefetch(reinterpret_cast<const char*>(at), _MM_HINT_T0);
    if constexpr (Tile == 4) _mm_prefetch(reinterpret_cast<const char*>(at + 16), _MM_HINT_T0);
  }
}

// One output row: the tiled columns eight at a time (the last block moved back to end with them,
// its overlap made twice alike), then the exceptions over whatever the blocks wrote there.
//
// The kernel keeps the float pipes busy but not the loads, and the hardware prefetcher alone
// left the source reads (8 MB for a 1920 x 1080 image, more than the caches keep between calls
// on a shared machine) largely unoverlapped with the arithmetic. So every block also asks for
// the lines the next output row will read at the same columns: a whole row of blocks (tens of
// microseconds) ahead, early enough for a read from memory, late enough to stay in the cache.
template <int Tile, bool Raw>
__attribute__((target("avx2,fma"))) void AverageTiledRow(const Image& s, const std::vector<Axis>& xs,
                                                         const TiledLayout& layout, const ExceptionPlan& plan,
                                                         const Axis& y, Pixel* dst) {
  const Pickers k{PixelPicker(0), PixelPicker(1), PixelPicker(2), PixelPicker(3)};
  const std::size_t w = static_cast<std::size_t>(s.width);
  const int rows = y.hi - y.lo;
  const Scaling scaling = ScalingFor<Raw>(Tile * rows);
  const Pixel* first_row = s.pixels + static_cast<std::size_t>(y.lo) * w + layout.offset;
  // The next output row's source rows, where they lie inside the image.
  const int ahead_rows = std::min(y.hi + rows, s.height) - y.hi;
  const Pixel* ahead =
      ahead_rows > 0 ? s.pixels + static_cast<std::size_t>(y.hi) * w + layout.offset : nullptr;
  // Blocks after the first start on 32-byte boundaries of the output row: a 32-byte store that
  // crosses a cache line costs two, and unaligned blocks cross one in every two.
  const int misaligned =
      static_cast<int>(reinterpret_cast<std::uintptr_t>(dst + layout.first) / sizeof(Pixel) % kTiledBlock);
  int block = layout.first;
  if (misaligned != 0) {
    if (ahead != nullptr) PrefetchBlock<Tile>(ahead + Tile * block, w, ahead_rows);
    AverageEightTiled<Tile, Raw>(first_row + Tile * block, w, rows, scaling, k, dst + block);
    block += kTiledBlock - misaligned;
  }
  for (; block + 2 * kTiledBlock <= layout.end; block += 2 * kTiledBlock) {
    if (ahead != nullptr) {
      PrefetchBlock<Tile>(ahead + Tile * block, w, ahead_rows);
      PrefetchBlock<Tile>(ahead + Tile * (block + kTiledBlock), w, ahead_rows);
    }
    if (rows == 2)
      AverageSixteenTiled<Tile, Raw, 2>(first_row + Tile * block, w, rows, scaling, k, dst + block);
    else
      AverageSixteenTiled<Tile, Raw, 0>(first_row + Tile * block, w, rows, scaling, k, dst + block);
  }
  for (; block < layout.end; block += kTiledBlock) {
    const int start = std::min(block, layout.end - kTiledBlock);
    if (ahead != nullptr) PrefetchBlock<Tile>(ahead + Tile * start, w, ahead_rows);
    AverageEightTiled<Tile, Raw>(first_row + Tile * start, w, rows, scaling, k, dst + start);
  }
  const ExceptionPair* pairs = plan.pairs.data();
  AverageNarrowPairs<1, Raw>(s, pairs, pairs + plan.ends[0], y, k, dst);
  AverageNarrowPairs<2, Raw>(s, pairs + plan.ends[0], pairs + plan.ends[1], y, k, dst);
  AverageNarrowPairs<3, Raw>(s, pairs + plan.ends[1], pairs + plan.ends[2], y, k, dst);
  AverageNarrowPairs<4, Raw>(s, pairs + plan.ends[2], pairs + plan.ends[3], y, k, dst);
  for (int ox : plan.singles) AveragePairs(s, xs, y, ox, ox + 1, dst);
}

template <bool Raw>
__attribute__((target("avx2,fma"))) void ResampleAverageAvx2(const Image& s, Pixel* out, int ow, int oh) {
  const std::vector<Axis> xs = Axes(ow, s.width, AverageAxis);
  const TiledLayout layout = TiledLayoutOf(xs, s.width);
  const ExceptionPlan plan = ExceptionPlanOf(layout, xs, s.width);
  for (int oy = 0; oy < oh; ++oy) {
    const Axis y = AverageAxis(oy, oh, s.height);
    Pixel* dst = out + static_cast<std::size_t>(oy) * static_cast<std::size_t>(ow);
    if (layout.tile == 2)
      AverageTiledRow<2, Raw>(s, xs, layout, plan, y, dst);
    else if (layout.tile == 4)
      AverageTiledRow<4, Raw>(s, xs, layout, plan, y, dst);
    else
      AveragePairs(s, xs, y, 0, ow, dst);
  }
}

void ResampleAverageAvx2(const Image& s, Pixel* out, int ow, int oh) {
  if (ow <= 0 || oh <= 0) return;
  if (SubnormalInputsKept())
    ResampleAverageAvx2<true>(s, out, ow, oh);
  else
    ResampleAverageAvx2<false>(s, out, ow, oh);
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return has;
}
#endif

}  // namespace

std::uint32_t ResampleOne(const Image& source, Filter filter, int outWidth, int outHeight, int ox, int oy) {
  switch (filter) {
    case Filter::Nearest:
      return OnePixel(source, filter, NearestAxis(ox, outWidth, source.width),
                      NearestAxis(oy, outHeight, source.height));
    case Filter::Bilinear:
      return OnePixel(source, filter, BilinearAxis(ox, outWidth, source.width),
                      BilinearAxis(oy, outHeight, source.height));
    case Filter::Average:
      return OnePixel(source, filter, AverageAxis(ox, outWidth, source.width),
                      AverageAxis(oy, outHeight, source.height));
  }
  return 0;
}

void Resample(const Image& source, Filter filter, Pixel* out, int outWidth, int outHeight, Lanes lanes) {
  switch (filter) {
    case Filter::Nearest:
      ResampleNearest(source, out, outWidth, outHeight);
      break;
    case Filter::Bilinear:
      ResampleBilinear(source, out, outWidth, outHeight);
      break;
    case Filter::Average:
#if defined(VORRIN_RESAMPLE_AVX2)
      if (lanes == Lanes::Widest && HasAvx2()) {
        ResampleAverageAvx2(source, out, outWidth, outHeight);
        break;
      }
#else
      (void)lanes;
#endif
      ResampleAverage(source, out, outWidth, outHeight);
      break;
  }
}

}  // namespace VX::resampling
