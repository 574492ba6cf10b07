#include "engine/render/font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Pixels per side: the first size that holds every glyph (1024 normally does; 2048 is the
// fallback should the set grow).
constexpr int kAtlasSizes[] = {1024, 2048};
constexpr float kBakedPixels = 40.f;                // glyph height in the atlas; larger text is scaled up
constexpr int kLatinFirst = 32, kLatinCount = 224;  // ASCII and Latin-1
constexpr int kCyrillicFirst = 0x400, kCyrillicCount = 96;
// Single signs the game's texts use beyond Latin-1 and Cyrillic, in ascending order (Find
// searches them by halving).
constexpr std::array<int, 46> kExtraCodePoints = {
    0x2010, 0x2011, 0x2012, 0x2013, 0x2014, 0x2015, 0x2016, 0x2017,  // hyphens, dashes
    0x2018, 0x2019, 0x201A, 0x201B, 0x201C, 0x201D, 0x201E, 0x201F,  // quotation marks
    0x2020, 0x2021, 0x2022, 0x2023, 0x2024, 0x2025, 0x2026, 0x2027,  // daggers, bullets, ellipsis
    0x2030, 0x2032, 0x2033, 0x2039, 0x203A,                          // per mille, primes, angle quotes
    0x20AC, 0x2116, 0x2122,                                          // euro, numero, trade mark
    0x2190, 0x2191, 0x2192, 0x2193,                                  // arrows left, up, right, down
    0x2212,                                                          // minus sign
    0x25B2, 0x25B6, 0x25BC, 0x25C0,                                  // triangles up, right (play), down, left
    0x2605, 0x2606,                                                  // black and white star
    0x2665,                                                          // heart
    0x2713, 0x2714,                                                  // check marks
};
static_assert(std::is_sorted(kExtraCodePoints.begin(), kExtraCodePoints.end()));

// Next code point of UTF-8 text; malformed bytes read as '?'.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char c = byte(i++);
  if (c < 0x80) return c;
  int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) > text.size()) return U'?';
  char32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) cp = (cp << 6) | (byte(i++) & 0x3F);
  return cp;
}
}  // namespace

struct Font::Data {
  std::vector<stbtt_packedchar> latin = std::vector<stbtt_packedchar>(kLatinCount);
  std::vector<stbtt_packedchar> cyrillic = std::vector<stbtt_packedchar>(kCyrillicCount);
  std::vector<stbtt_packedchar> extra = std::vector<stbtt_packedchar>(kExtraCodePoints.size());
  int atlasSize = kAtlasSizes[0];              // pixels per side of the atlas that was built
  float ascent = 0, descent = 0, lineGap = 0;  // at the baked size
  bool ok = false;

  const stbtt_packedchar* Find(char32_t cp, int& index) const {
    if (cp >= static_cast<char32_t>(kLatinFirst) && cp < static_cast<char32_t>(kLatinFirst + kLatinCount)) {
      index = static_cast<int>(cp) - kLatinFirst;
      return latin.data();
    }
    if (cp >= static_cast<char32_t>(kCyrillicFirst) &&
        cp < static_cast<char32_t>(kCyrillicFirst + kCyrillicCount)) {
      index = static_cast<int>(cp) - kCyrillicFirst;
      return cyrillic.data();
    }
    auto it = std::lower_bound(kExtraCodePoints.begin(), kExtraCodePoints.end(), static_cast<int>(cp));
    if (it != kExtraCodePoints.end() && *it == static_cast<int>(cp)) {
      index = static_cast<int>(it - kExtraCodePoints.begin());
      return extra.data();
    }
    index = '?' - kLatinFirst;
    return latin.data();
  }
};

Font::Font() : data_(std::make_unique<Data>()) {
  std::ifstream in(kFontPath, std::ios::binary);
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (ttf.empty()) return;
  // stb wants a mutable list of the code points it packs.
  std::array<int, kExtraCodePoints.size()> extraCodePoints = kExtraCodePoints;
  std::vector<unsigned char> coverage;
  bool packed = false;
  for (int size : kAtlasSizes) {
    coverage.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, coverage.data(), size, size, 0, 1, nullptr)) return;
    stbtt_PackSetOversampling(&pack, 2, 2);
    stbtt_pack_range ranges[3] = {};
    ranges[0] = {kBakedPixels, kLatinFirst, nullptr, kLatinCount, data_->latin.data(), 0, 0};
    ranges[1] = {kBakedPixels, kCyrillicFirst, nullptr, kCyrillicCount, data_->cyrillic.data(), 0, 0};
    ranges[2] = {kBakedPixels,
                 0,
                 extraCodePoints.data(),
                 static_cast<int>(extraCodePoints.size()),
                 data_->extra.data(),
                 0,
                 0};
    // 0 when some glyph did not fit: try the next size rather than draw holes.
    packed = stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges, 3) != 0;
    stbtt_PackEnd(&pack);
    if (packed) {
      data_->atlasSize = size;
      break;
    }
  }
  if (!packed) return;
  stbtt_fontinfo info;
  if (stbtt_InitFont(&info, ttf.data(), 0)) {
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&info, &a, &d, &g);
    float scale = stbtt_ScaleForPixelHeight(&info, kBakedPixels);
    data_->ascent = static_cast<float>(a) * scale;
    data_->descent = static_cast<float>(d) * scale;
    data_->lineGap = static_cast<float>(g) * scale;
  }
  // The atlas's rows run top-down in stb's output; the engine's textures run bottom-up.
  const int atlasSize = data_->atlasSize;
  atlas_ = Texture2D::Create(atlasSize, atlasSize, TextureFormat::RGBA32, false);
  atlas_->SetName("Font Atlas");
  auto raw = atlas_->RawData();
  const auto side = static_cast<std::size_t>(atlasSize);
  for (std::size_t y = 0; y < side; ++y) {
    for (std::size_t x = 0; x < side; ++x) {
      std::size_t dst = ((side - 1 - y) * side + x) * 4;
      raw[dst] = raw[dst + 1] = raw[dst + 2] = 255;
      raw[dst + 3] = coverage[y * side + x];
    }
  }
  atlas_->Apply();
  data_->ok = true;
}

Font::~Font() = default;

Font* Font::Default() {
  static std::unique_ptr<Font> font;
  static bool tried = false;
  if (!tried) {
    tried = true;
    auto made = std::make_unique<Font>();
    if (made->data_->ok)
      font = std::move(made);
    else
      Log::Errorf("the overlay font '{}' could not be loaded; text is not drawn", kFontPath);
  }
  return font.get();
}

float Font::Layout(std::string_view text, glm::vec2 origin, float pixelSize,
                   const std::function<void(const GlyphQuad&)>& emit) const {
  float scale = pixelSize / kBakedPixels;
  float penX = 0.f, penY = 0.f;  // at the baked size, y downward as stb lays out
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = NextCodePoint(text, i);
    int index = 0;
    const stbtt_packedchar* chars = data_->Find(cp, index);
    stbtt_aligned_quad q;
    stbtt_GetPackedQuad(chars, data_->atlasSize, data_->atlasSize, index, &penX, &penY, &q, 0);
    if (emit && q.x1 > q.x0) {
      GlyphQuad g;
      // stb's y grows downward from the baseline; the screen's grows upward.
      g.min = origin + glm::vec2(q.x0, -q.y1) * scale;
      g.max = origin + glm::vec2(q.x1, -q.y0) * scale;
      g.uvMin = {q.s0, 1.f - q.t1};
      g.uvMax = {q.s1, 1.f - q.t0};
      emit(g);
    }
  }
  return penX * scale;
}

glm::vec2 Font::Measure(std::string_view text, float pixelSize) const {
  float width = Layout(text, {0, 0}, pixelSize, nullptr);
  float scale = pixelSize / kBakedPixels;
  return {width, (data_->ascent - data_->descent + data_->lineGap) * scale};
}

}  // namespace engine
