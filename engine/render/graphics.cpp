/*
 * Sends drawing calls to the current render system, or to a shared null device when there is none.
 * Rectangles, textures and text become overlay quads in a queue, each with its own copy of the
 * clip in force when it was queued. The active target is kept here, apart from either device, and
 * is what pixel reads use.
 */
#include "engine/render/graphics.h"

#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/null_render_device.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {
struct Fallback {
  NullRenderDevice device;
  std::vector<OverlayQuad> overlay;  // dropped: nothing draws it
  RectInt clip;
};
Fallback& F() {
  static Fallback fallback;
  return fallback;
}
// Not owned, so a texture must outlive its time as the active target.
RenderTexture* g_active = nullptr;

std::vector<OverlayQuad>& Queue() {
  if (auto* s = RenderSystem::Current()) return s->OverlayQueue();
  // Emptied at each call, so quads with no system to draw them cannot pile up.
  F().overlay.clear();
  return F().overlay;
}
RectInt& Clip() {
  if (auto* s = RenderSystem::Current()) return s->OverlayClip();
  return F().clip;
}
// The null device draws no overlay, so nothing is queued for it.
bool Drawing() {
  return !Graphics::IsNull();
}
}  // namespace

RenderDevice& Graphics::Device() {
  if (auto* s = RenderSystem::Current()) return s->Device();
  return F().device;
}

RenderTexture* Graphics::Active() {
  return g_active;
}
void Graphics::SetActive(RenderTexture* target) {
  g_active = target;
}

void Graphics::ReadPixels(Texture2D& dest, RectInt rect, int dx, int dy) {
  Device().ReadPixels(g_active, rect, dest, dx, dy);
}

void Graphics::RenderCamera(Camera& camera) {
  if (auto* s = RenderSystem::Current()) {
    s->RenderCamera(camera);
    return;
  }
  // The null device still gets the camera's clear settings, target and size, but with empty draw
  // lists and default lights.
  DrawLists none;
  CameraView view;
  view.clear = camera.clearFlags;
  view.background = camera.backgroundColor;
  view.target = camera.targetTexture.get();
  view.size = camera.PixelSize();
  F().device.DrawView(view, none, FrameLights{});
}

Event<>& Graphics::OverlayPass() {
  static Event<> pass;
  return pass;
}

void Graphics::DrawRect(glm::vec2 min, glm::vec2 max, const Color& color) {
  if (!Drawing()) return;
  OverlayQuad q;
  q.min = min;
  q.max = max;
  q.color = color;
  q.clip = Clip();
  Queue().push_back(q);
}

void Graphics::DrawTexture(glm::vec2 min, glm::vec2 max, std::shared_ptr<Texture2D> texture,
                           const Color& tint, glm::vec2 uvMin, glm::vec2 uvMax) {
  if (!Drawing()) return;
  OverlayQuad q;
  q.min = min;
  q.max = max;
  q.uvMin = uvMin;
  q.uvMax = uvMax;
  q.color = tint;
  q.texture = std::move(texture);
  q.clip = Clip();
  Queue().push_back(std::move(q));
}

void Graphics::DrawText(std::string_view text, glm::vec2 origin, float pixelSize, const Color& color) {
  if (!Drawing()) return;
  Font* font = Font::Default();
  if (font == nullptr) return;
  // Queue and clip are fetched once for the whole string; each glyph then adds a quad that shares
  // the atlas.
  auto& queue = Queue();
  RectInt clip = Clip();
  const auto& atlas = font->Atlas();
  font->Layout(text, origin, pixelSize, [&](const Font::GlyphQuad& g) {
    OverlayQuad q;
    q.min = g.min;
    q.max = g.max;
    q.uvMin = g.uvMin;
    q.uvMax = g.uvMax;
    q.color = color;
    q.texture = atlas;
    q.clip = clip;
    queue.push_back(std::move(q));
  });
}

glm::vec2 Graphics::MeasureText(std::string_view text, float pixelSize) {
  Font* font = Font::Default();
  // Zero without a default font, in step with DrawText, which then queues nothing.
  return font ? font->Measure(text, pixelSize) : glm::vec2(0.f);
}

void Graphics::SetOverlayClip(RectInt rect) {
  // Affects later quads only: one queued under clip A keeps A after the clip changes to B.
  Clip() = rect;
}

}  // namespace engine
