/*
 * Stands in for the graphics device without drawing geometry: a camera only clears its target,
 * while copies and reads work on Color arrays kept in the render textures. Clear, Blit and
 * ReadPixels reach those arrays through Pixels, which creates them on first use. Rows are stored
 * one after another, width entries each. The screen has no array, just the one colour it was last
 * cleared to.
 */
#include "engine/render/null_render_device.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/render/render_settings.h"

namespace engine {

namespace {
std::vector<Color>& Pixels(RenderTexture& rt) {
  auto n = static_cast<std::size_t>(rt.Width()) * static_cast<std::size_t>(rt.Height());
  // An array whose length does not fit the texture's size is replaced by transparent black;
  // otherwise the earlier pixels stay.
  if (rt.cpuPixels.size() != n) rt.cpuPixels.assign(n, Color{0, 0, 0, 0});
  return rt.cpuPixels;
}
}  // namespace

glm::ivec2 NullRenderDevice::ScreenSize() const {
  return Input::ScreenSize();
}

void NullRenderDevice::DrawView(const CameraView& view, const DrawLists&, const FrameLights&) {
  Color c = view.background;
  if (view.clear == Camera::ClearFlags::Sky) c = RenderSettings::Current().skyHorizon;
  // With other clear flags the target keeps what was there before, so a camera layered over
  // another does not wipe its colour.
  if (view.clear == Camera::ClearFlags::Sky || view.clear == Camera::ClearFlags::SolidColor)
    Clear(view.target, c);
}

void NullRenderDevice::Clear(RenderTexture* target, const Color& color) {
  if (target == nullptr) {
    screen_ = color;
    return;
  }
  auto& px = Pixels(*target);
  std::fill(px.begin(), px.end(), color);
}

void NullRenderDevice::Blit(const Texture2D& source, RenderTexture* target) {
  if (target == nullptr) return;  // nothing to see on a null screen
  auto& px = Pixels(*target);
  int w = target->Width(), h = target->Height();
  int sw = source.Width(), sh = source.Height();
  bool point = source.GetFilterMode() == FilterMode::Point;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Sample at the destination pixel's centre, as the GPU does.
      float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * static_cast<float>(sw);
      float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * static_cast<float>(sh);
      Color c;
      if (point) {
        // Truncating picks the texel under the sample: a source 4 wide on a target 2 wide gives u
        // = 1 and 3, so texels 1 and 3.
        c = source.GetPixel(std::clamp(static_cast<int>(u), 0, sw - 1),
                            std::clamp(static_cast<int>(v), 0, sh - 1));
      } else {
        // Texel centres lie at half units. After the shift the whole part names the lower texel
        // and the fraction is the blend weight: u = 1 gives x0 = 0 and tx = 0.5, an even mix of
        // texels 0 and 1.
        float fu = u - 0.5f, fv = v - 0.5f;
        // floor matters below zero: a source 2 wide on a target 4 wide starts at fu = -0.25, so x0
        // is -1 and both neighbours clamp to texel 0. Truncating would give a negative weight.
        int x0 = static_cast<int>(std::floor(fu)), y0 = static_cast<int>(std::floor(fv));
        float tx = fu - static_cast<float>(x0), ty = fv - static_cast<float>(y0);
        auto at = [&](int sx, int sy) {
          return source.GetPixel(std::clamp(sx, 0, sw - 1), std::clamp(sy, 0, sh - 1));
        };
        Color a = at(x0, y0), b = at(x0 + 1, y0), cc = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
        auto mix = [](float p, float q, float t) { return p + (q - p) * t; };
        auto mix2 = [&](float p, float q, float r, float s) { return mix(mix(p, q, tx), mix(r, s, tx), ty); };
        c = {mix2(a.r, b.r, cc.r, d.r), mix2(a.g, b.g, cc.g, d.g), mix2(a.b, b.b, cc.b, d.b),
             mix2(a.a, b.a, cc.a, d.a)};
      }
      px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = c;
    }
  }
}

void NullRenderDevice::ReadPixels(RenderTexture* source, RectInt rect, Texture2D& dest, int dx, int dy) {
  glm::ivec2 size = source ? glm::ivec2(source->Width(), source->Height()) : ScreenSize();
  const std::vector<Color>* px = source ? &Pixels(*source) : nullptr;
  for (int y = 0; y < rect.height; ++y) {
    for (int x = 0; x < rect.width; ++x) {
      int sx = rect.x + x, sy = rect.y + y, tx = dx + x, ty = dy + y;
      // Pixels outside the source or dest are skipped, and dest keeps its old values there. From a
      // source 4 wide, a rect at x = 2 with width 4 copies columns 2 and 3.
      if (sx < 0 || sy < 0 || sx >= size.x || sy >= size.y) continue;
      if (tx < 0 || ty < 0 || tx >= dest.Width() || ty >= dest.Height()) continue;
      Color c = px ? (*px)[static_cast<std::size_t>(sy) * static_cast<std::size_t>(size.x) +
                           static_cast<std::size_t>(sx)]
                   : screen_;
      dest.SetPixel(tx, ty, c);
    }
  }
}

}  // namespace engine
