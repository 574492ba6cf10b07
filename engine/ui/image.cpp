#include "engine/ui/image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/texture2d.h"

namespace engine {

namespace {

constexpr int kDiscSize = 64;  // the disc texture's side in pixels

// A white disc filling the texture, its alpha falling from 1 to 0 over the outer `edge` fraction
// of the radius: the corners and edge profiles of a rounded box. Made once per softness step.
std::shared_ptr<Texture2D> DiscTexture(int softnessStep) {
  static std::array<std::shared_ptr<Texture2D>, 17> made;
  auto& slot = made[static_cast<std::size_t>(softnessStep)];
  if (slot && !slot->IsDestroyed()) return slot;
  const float half = kDiscSize * 0.5f;
  // Step 0 is a crisp edge, antialiased over a pixel of the texture.
  const float edge = std::max(softnessStep / 16.f, 1.5f / half);
  slot = Texture2D::Create(kDiscSize, kDiscSize, TextureFormat::RGBA32, false);
  slot->SetFilterMode(FilterMode::Bilinear);
  for (int y = 0; y < kDiscSize; ++y)
    for (int x = 0; x < kDiscSize; ++x) {
      const float d = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;  // 0 centre, 1 rim
      float a = std::clamp((1.f - d) / edge, 0.f, 1.f);
      a = a * a * (3.f - 2.f * a);
      slot->SetPixel(x, y, {1.f, 1.f, 1.f, a});
    }
  slot->Apply();
  return slot;
}

// A rounded box as nine quads of the disc: the corners take its quarters, the edges its middle
// row and column stretched, the middle its centre.
void AppendRoundedBox(UiDrawList& list, const UiDrawItem& base, UiRect rect, float radius, glm::vec4 color,
                      int softnessStep) {
  if (rect.Empty() || color.a <= 0.f) return;
  const glm::vec2 size = rect.Size();
  radius = std::clamp(radius, 0.f, std::min(size.x, size.y) * 0.5f);
  auto texture = DiscTexture(softnessStep);
  const float xs[4] = {rect.min.x, rect.min.x + radius, rect.max.x - radius, rect.max.x};
  const float ys[4] = {rect.min.y, rect.min.y + radius, rect.max.y - radius, rect.max.y};
  const float us[4] = {0.f, 0.5f, 0.5f, 1.f};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      UiRect quad{{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}};
      if (quad.Empty()) continue;
      UiDrawItem item = base;
      item.what = UiDrawQuad{quad, color, texture, UiRect{{us[i], us[j]}, {us[i + 1], us[j + 1]}}};
      list.items.push_back(std::move(item));
    }
}

}  // namespace

void Image::AppendTo(UiDrawList& list, const UiDrawItem& base, const UiRect& rect, float scale,
                     glm::vec4 tint) const {
  const bool card = texture == nullptr && (cornerRadius > 0.f || borderWidth > 0.f || shadowColor.a > 0.f);
  if (!card) {
    UiDrawItem item = base;
    item.what = UiDrawQuad{rect, color * tint, texture, uv};
    list.items.push_back(std::move(item));
    return;
  }
  const float radius = cornerRadius * scale;
  if (shadowColor.a > 0.f) {
    // The shadow grows by its softness on every side, so its soft edge fades outside the card.
    const float soft = std::max(shadowSoftness * scale, 0.f);
    const glm::vec2 offset = shadowOffset * scale;
    UiRect shadow{rect.min + offset - glm::vec2(soft), rect.max + offset + glm::vec2(soft)};
    const float shadowRadius = radius + soft;
    const int step =
        shadowRadius > 0.f
            ? std::clamp(static_cast<int>(std::lround(16.f * soft * 2.f / (shadowRadius * 2.f))), 0, 16)
            : 0;
    glm::vec4 c = shadowColor;
    c.a *= tint.a;
    AppendRoundedBox(list, base, shadow, shadowRadius, c, step);
  }
  const float border = std::max(borderWidth * scale, 0.f);
  if (border > 0.f) {
    AppendRoundedBox(list, base, rect, radius, borderColor * tint, 0);
    const UiRect inner{rect.min + glm::vec2(border), rect.max - glm::vec2(border)};
    AppendRoundedBox(list, base, inner, std::max(radius - border, 0.f), color * tint, 0);
  } else {
    AppendRoundedBox(list, base, rect, radius, color * tint, 0);
  }
}

}  // namespace engine
