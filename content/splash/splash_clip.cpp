/*
 * Paints a title card from the frame number alone, so frames can be asked for in any order.
 * MakeSplashClip wraps DrawCard in the clip's paint callback; DrawCard gets the title's coverage
 * mask from the cache, turns the frame into seconds, works out the bar, title, glint and underline
 * for that moment and writes the pixels from the bottom row up. The mask comes from a font when
 * one loads and from built-in block letters otherwise. Its letter rows also decide where the bar
 * and the underline sit, so it has to be ready before any layout.
 */
#include "content/splash/splash_clip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/render/texture2d.h"
#include "engine/ui/font_face.h"

namespace content {

namespace {

using engine::Color;
using engine::Texture2D;

// A letter added here also needs a shape in RasterizeWithBlocks, where an unlisted character comes
// out blank, as the space does.
constexpr std::string_view kTitle = "VORRIN DASH";
constexpr Color kTitleColor{1.f, 0.96f, 0.88f, 1.f};  // cream, readable on any warm colour
constexpr Color kGlintColor{1.f, 1.f, 1.f, 1.f};

// The animation, in seconds from the first frame.
constexpr double kBarStart = 0.0, kBarSeconds = 0.5;       // the bar grows from the left edge
constexpr double kTitleStart = 0.35, kTitleSeconds = 0.7;  // the title slides in and fades up
constexpr double kGlintStart = 1.05, kGlintSeconds = 0.5;  // a glint crosses the title
// The last step to finish, at 1.8 s. The final frame is 59 / 30 = 1.97 s, so it shows everything
// at rest; longer timings need more frames.
constexpr double kLineStart = 1.2, kLineSeconds = 0.6;     // the underline grows from the middle

// The title's coverage over a texture of one size: 0 (card) to 255 (letter), bottom row first.
struct TitleMask {
  int width = 0, height = 0;
  std::vector<std::uint8_t> coverage;
  int bottom = 0, top = 0;  // rows the letters cover, [bottom, top)

  // Columns outside the texture read as 0, which lets DrawCard look up `x + slide` beyond the
  // right edge. Rows are not checked: `y` must be from 0 to height - 1.
  std::uint8_t At(int x, int y) const {
    if (x < 0 || x >= width) return 0;
    return coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)];
  }
  // Cells outside the texture are dropped. The larger value wins, so the empty corner of one
  // glyph's bitmap cannot erase the edge of its neighbour.
  void Put(int x, int y, std::uint8_t value) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    auto& cell =
        coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    cell = std::max(cell, value);
  }
  void FindRows() {
    bottom = height;
    top = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (At(x, y) != 0) {
          bottom = std::min(bottom, y);
          top = std::max(top, y + 1);
          break;
        }
    // Without a single letter pixel, `bottom` is still `height` and `top` is 0; an empty range at
    // mid height still gives the bar and underline a place.
    if (top <= bottom) bottom = top = height / 2;
  }
};

// DejaVu Sans Bold when it is there (the same package as the UI's face), else the UI's face.
std::shared_ptr<const engine::FontFace> TitleFont() {
  // Looked up on the first call and kept for the process, a null result included. The error_code
  // form of `exists` returns false on failure instead of throwing.
  static const std::shared_ptr<const engine::FontFace> font = [] {
    constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::error_code error;
    if (std::filesystem::exists(kBold, error))
      if (auto bold = engine::FontFace::Load(kBold)) return bold;
    return engine::FontFace::Default();
  }();
  return font;
}

// The title, 80 % of the width at most, centred.
bool RasterizeWithFont(TitleMask& mask) {
  auto font = TitleFont();
  if (!font) return false;
  // The first pass measures the line with the same advances and kerning that the second pass uses
  // to place it; if the two differed, the title would be off centre.
  float unitWidth = 0, unitTop = 0, unitBottom = 0;  // at a line height of 1
  int previous = -1;
  for (char c : kTitle) {
    const auto& glyph = font->Glyph(static_cast<char32_t>(c));
    if (previous >= 0) unitWidth += font->Kerning(previous, glyph.glyphIndex);
    unitWidth += glyph.advance;
    unitTop = std::max(unitTop, glyph.box.max.y);
    unitBottom = std::min(unitBottom, glyph.box.min.y);
    previous = glyph.glyphIndex;
  }
  if (unitWidth <= 0 || unitTop <= unitBottom) return false;
  // The tighter limit wins: on 640 x 360 the letters may take 512 pixels across and 108 in height.
  const float size = std::min(0.8f * static_cast<float>(mask.width) / unitWidth,
                              0.3f * static_cast<float>(mask.height) / (unitTop - unitBottom));
  float pen = (static_cast<float>(mask.width) - unitWidth * size) / 2;
  // Centres the letters' box, not the baseline. With unitTop 0.75, unitBottom 0 and size 80 on 360
  // rows, the baseline is 180 - 30 = 150.
  const int baseline =
      static_cast<int>(std::lround(static_cast<float>(mask.height) / 2 - (unitTop + unitBottom) / 2 * size));
  previous = -1;
  for (char c : kTitle) {
    const auto& glyph = font->Glyph(static_cast<char32_t>(c));
    if (previous >= 0) pen += font->Kerning(previous, glyph.glyphIndex) * size;
    previous = glyph.glyphIndex;
    const engine::GlyphBitmap bitmap = font->Rasterize(glyph.glyphIndex, size);
    // The bitmap's top left sits at the glyph box's rounded-out corner, relative to the pen.
    const int left =
        static_cast<int>(std::lround(pen)) + static_cast<int>(std::floor(glyph.box.min.x * size));
    const int top = baseline + static_cast<int>(std::ceil(glyph.box.max.y * size));
    // The bitmap has its top row first and the mask its bottom row first, so row 0 goes to `top -
    // 1` and later rows go down from there.
    for (int row = 0; row < bitmap.height; ++row)
      for (int col = 0; col < bitmap.width; ++col)
        mask.Put(left + col, top - 1 - row,
                 bitmap.coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.width) +
                                 static_cast<std::size_t>(col)]);
    pen += glyph.advance * size;
  }
  return true;
}

// Without the font file: block letters, 5 x 7 cells each, top row first.
void RasterizeWithBlocks(TitleMask& mask) {
  auto rows = [](char c) -> std::array<std::string_view, 7> {
    switch (c) {
      case 'V':
        return {"X...X", "X...X", "X...X", "X...X", "X...X", ".X.X.", "..X.."};
      case 'O':
        return {".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."};
      case 'R':
        return {"XXXX.", "X...X", "X...X", "XXXX.", "X.X..", "X..X.", "X...X"};
      case 'I':
        return {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "XXXXX"};
      case 'N':
        return {"X...X", "XX..X", "X.X.X", "X..XX", "X...X", "X...X", "X...X"};
      case 'D':
        return {"XXXX.", "X...X", "X...X", "X...X", "X...X", "X...X", "XXXX."};
      case 'A':
        return {".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"};
      case 'S':
        return {".XXXX", "X....", "X....", ".XXX.", "....X", "....X", "XXXX."};
      case 'H':
        return {"X...X", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"};
      default:
        return {".....", ".....", ".....", ".....", ".....", ".....", "....."};
    }
  };
  // Each character takes 5 cells and a gap, less the gap after the last: 11 characters make 65
  // cells.
  const int cellsWide = static_cast<int>(kTitle.size()) * 6 - 1;
  // At 640 x 360 the width allows 512 / 65 = 7 pixels a cell and the height 108 / 7 = 15, so cells
  // are 7. The floor of 1 keeps tiny textures from getting cells of size 0.
  const int cell = std::max(1, std::min(mask.width * 8 / 10 / cellsWide, mask.height * 3 / 10 / 7));
  const int left = (mask.width - cellsWide * cell) / 2;
  const int top = (mask.height + 7 * cell) / 2;
  for (std::size_t i = 0; i < kTitle.size(); ++i) {
    const auto shape = rows(kTitle[i]);
    for (int r = 0; r < 7; ++r)
      for (int k = 0; k < 5; ++k) {
        if (shape[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] != 'X') continue;
        const int x0 = left + (static_cast<int>(i) * 6 + k) * cell;
        // Shape rows run downwards while y grows upwards: row 0 takes the `cell` pixel rows just
        // under `top`.
        const int y0 = top - (r + 1) * cell;
        for (int y = y0; y < y0 + cell; ++y)
          for (int x = x0; x < x0 + cell; ++x) mask.Put(x, y, 255);
      }
  }
}

// The title's mask, made again only when the texture's size changes.
struct TitleCache {
  TitleMask mask;
  // Returns a reference to the cached mask, which a later call with another size overwrites.
  const TitleMask& For(int width, int height) {
    if (mask.width == width && mask.height == height) return mask;
    mask =
        TitleMask{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height), 0, 0};
    if (!RasterizeWithFont(mask)) RasterizeWithBlocks(mask);
    mask.FindRows();
    return mask;
  }
};

// 0 before `start`, 1 after `start + seconds`, smooth in between.
float Ease(double t, double start, double seconds) {
  // Smoothstep: the speed is zero at both ends. A quarter of the way in gives 0.0625 * 2.5 =
  // 0.156, halfway gives 0.5.
  const double x = std::clamp((t - start) / seconds, 0.0, 1.0);
  return static_cast<float>(x * x * (3 - 2 * x));
}

Color Mix(const Color& a, const Color& b, float amount) {
  return {a.r + (b.r - a.r) * amount, a.g + (b.g - a.g) * amount, a.b + (b.b - a.b) * amount, 1.f};
}

void DrawCard(const Color& background, TitleCache& cache, int frame, Texture2D& target) {
  const int width = target.Width();
  const int height = target.Height();
  const TitleMask& mask = cache.For(width, height);
  const double t = frame / kSplashClipFrameRate;
  const Color card{background.r, background.g, background.b, 1.f};
  // The bar is a shade of the card: darker on a light card, lighter on a dark one.
  const float luma = 0.2126f * card.r + 0.7152f * card.g + 0.0722f * card.b;
  // The default orange has a luma of about 0.59 and gets a darker bar; black has 0 and gets a
  // lighter one.
  const Color bar = luma > 0.3f ? Mix(card, {0, 0, 0, 1}, 0.28f) : Mix(card, {1, 1, 1, 1}, 0.18f);

  const int pad = height / 10;
  const int barBottom = mask.bottom - pad, barTop = mask.top + pad;
  const float barRight = Ease(t, kBarStart, kBarSeconds) * static_cast<float>(width);
  const float titleIn = Ease(t, kTitleStart, kTitleSeconds);
  // How far left of its final place the title is drawn. At 0.7 s the ease is 0.5, so on a width of
  // 640 it is 96 pixels short.
  const int slide = static_cast<int>(std::lround((1 - titleIn) * 0.3f * static_cast<float>(width)));
  const double glint = (t - kGlintStart) / kGlintSeconds;  // 0 to 1 while it crosses
  // Runs from -0.1 to 1.1 of the width, so the stripe starts and ends beyond the edges at mid
  // height.
  const float glintX = static_cast<float>(-0.1 + glint * 1.2) * static_cast<float>(width);
  const float glintHalf = 0.04f * static_cast<float>(width);
  const int lineThickness = std::max(2, height / 120);
  // At a height of 360 the underline is 3 rows thick and starts 22 rows below the letters, still
  // on the bar, which reaches 36 below them.
  const int lineTop = mask.bottom - height / 16, lineBottom = lineTop - lineThickness;
  const float lineHalf = Ease(t, kLineStart, kLineSeconds) * 0.3f * static_cast<float>(width);

  const std::uint8_t plain[3] = {Texture2D::ToByte(card.r), Texture2D::ToByte(card.g),
                                 Texture2D::ToByte(card.b)};
  const int bpp = target.BytesPerPixel();
  auto raw = target.RawData();
  // Runs through the pixel data without a break, so both row branches must advance it by `bpp` for
  // each pixel.
  std::size_t at = 0;
  for (int y = 0; y < height; ++y) {
    const bool inBar = y >= barBottom && y < barTop;
    const bool inLine = y >= lineBottom && y < lineTop;
    if (!inBar && !inLine && (y < mask.bottom || y >= mask.top)) {
      // Most rows are the plain card.
      for (int x = 0; x < width; ++x, at += static_cast<std::size_t>(bpp)) {
        raw[at] = plain[0];
        raw[at + 1] = plain[1];
        raw[at + 2] = plain[2];
        if (bpp == 4) raw[at + 3] = 255;
      }
      continue;
    }
    for (int x = 0; x < width; ++x, at += static_cast<std::size_t>(bpp)) {
      Color c = card;
      const float fx = static_cast<float>(x) + 0.5f;
      if (inBar && fx < barRight) c = bar;
      if (inLine && std::abs(fx - static_cast<float>(width) / 2) < lineHalf) c = kTitleColor;
      // Reading the mask at `x + slide` shifts the title left, so it comes in from that side as
      // `slide` falls to 0.
      if (const std::uint8_t cover = mask.At(x + slide, y); cover != 0 && titleIn > 0) {
        const float amount = titleIn * static_cast<float>(cover) / 255.f;
        c = Mix(c, kTitleColor, amount);
        if (glint > 0 && glint < 1) {
          // A slanted stripe: its x moves with the row so it leans to the right.
          const float d = std::abs(fx - glintX - 0.4f * static_cast<float>(y - height / 2));
          // Scaled by `amount`, so the glint shows on the letters only and fades with their soft
          // edges; it is strongest in the stripe's middle.
          if (d < glintHalf) c = Mix(c, kGlintColor, 0.7f * amount * (1 - d / glintHalf));
        }
      }
      raw[at] = Texture2D::ToByte(c.r);
      raw[at + 1] = Texture2D::ToByte(c.g);
      raw[at + 2] = Texture2D::ToByte(c.b);
      if (bpp == 4) raw[at + 3] = 255;
    }
  }
}

}  // namespace

std::shared_ptr<engine::VideoClip> MakeSplashClip(engine::Color background) {
  // The callback shares ownership of the cache, so the mask lives as long as the callback or a
  // copy of it, and each clip has its own.
  auto cache = std::make_shared<TitleCache>();
  return std::make_shared<engine::VideoClip>(
      "SplashClip", kSplashClipWidth, kSplashClipHeight, kSplashClipFrameRate, kSplashClipFrameCount,
      [background, cache](int frame, Texture2D& target) { DrawCard(background, *cache, frame, target); });
}

}  // namespace content
