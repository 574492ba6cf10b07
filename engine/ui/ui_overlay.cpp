/*
 * Draws the UI by hooking into the renderer's overlay pass: each run has the UiSystem fill list_,
 * and Submit turns the items into clip and draw calls in list order, so later items cover earlier
 * ones. The subscription captures this, so the destructor has to end it.
 */
#include "engine/ui/ui_overlay.h"

#include <cmath>

#include "engine/render/graphics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
Color ToColor(glm::vec4 c) {
  return {c.r, c.g, c.b, c.a};
}

// Rounds outward so that partly covered pixels stay inside the clip: x from 10.2 to 20.5 becomes
// 10 with width 11.
RectInt ToPixels(const UiRect& r) {
  int x0 = static_cast<int>(std::floor(r.min.x)), y0 = static_cast<int>(std::floor(r.min.y));
  int x1 = static_cast<int>(std::ceil(r.max.x)), y1 = static_cast<int>(std::ceil(r.max.y));
  // An empty clip must draw nothing, but width 0 means "everywhere" to the renderer.
  if (x1 <= x0 || y1 <= y0) return {-1, -1, 1, 1};
  return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

UiOverlay::UiOverlay() {
  subscription_ = Graphics::OverlayPass().Subscribe([this] {
    UiSystem* ui = UiSystem::Find();
    if (ui == nullptr) return;
    // BuildDrawList appends without clearing, so the previous frame's items must go first.
    list_.Clear();
    ui->BuildDrawList(list_);
    Submit(list_);
  });
}

UiOverlay::~UiOverlay() {
  Graphics::OverlayPass().Unsubscribe(subscription_);
}

void UiOverlay::Submit(const UiDrawList& list) {
  for (const UiDrawItem& item : list.items) {
    if (item.canvas != nullptr && item.canvas->renderMode == RenderMode::WorldSpace) continue;
    Graphics::SetOverlayClip(ToPixels(item.clip));
    if (const auto* quad = std::get_if<UiDrawQuad>(&item.what)) {
      if (quad->texture)
        Graphics::DrawTexture(quad->rect.min, quad->rect.max, quad->texture, ToColor(quad->color),
                              quad->uv.min, quad->uv.max);
      else
        Graphics::DrawRect(quad->rect.min, quad->rect.max, ToColor(quad->color));
    } else if (const auto* text = std::get_if<UiDrawText>(&item.what)) {
      for (const auto& line : text->lines)
        Graphics::DrawText(line.utf8, line.origin, text->pixelSize, ToColor(text->color));
    }
  }
  // The clip stays set between calls; width 0 lifts it, so later overlay drawing is not cut to the
  // last item.
  Graphics::SetOverlayClip({0, 0, 0, 0});
}

}  // namespace engine
