/*
 * Reads pixels back from the device into new textures. The capture methods share one pattern:
 * remember the active render target, make the wanted surface active, read it, then put the old
 * target back. ReadPixels takes its source from that global state, so the order of these calls
 * matters.
 */
#include "engine/render/screen_capture.h"

#include "engine/render/camera.h"
#include "engine/render/graphics.h"

namespace engine {

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreen(TextureFormat format) {
  glm::ivec2 size = Graphics::Device().ScreenSize();
  auto tex = Texture2D::Create(size.x, size.y, format, false);
  RenderTexture* previous = Graphics::Active();
  // A null active target selects the screen itself.
  Graphics::SetActive(nullptr);
  Graphics::ReadPixels(*tex, {0, 0, size.x, size.y}, 0, 0);
  Graphics::SetActive(previous);
  tex->Apply();
  return tex;
}

std::shared_ptr<Texture2D> ScreenCapture::CaptureCamera(Camera& camera, int width, int height,
                                                        TextureFormat format) {
  auto target = std::make_shared<RenderTexture>(width, height, 24);
  auto tex = Texture2D::Create(width, height, format, false);
  auto previousTarget = camera.targetTexture;
  // Taken before Render, so that whatever rendering does to the active target, the caller's choice
  // is what comes back.
  RenderTexture* previousActive = Graphics::Active();
  camera.targetTexture = target;
  camera.Render();
  Graphics::SetActive(target.get());
  Graphics::ReadPixels(*tex, {0, 0, width, height}, 0, 0);
  tex->Apply();
  camera.targetTexture = previousTarget;
  // The active target is a raw pointer and `target` dies on return, so it must be replaced here.
  Graphics::SetActive(previousActive);
  return tex;
}

std::shared_ptr<Texture2D> ScreenCapture::Resize(const Texture2D& source, int width, int height,
                                                 TextureFormat format) {
  auto rt = RenderTexture::GetTemporary(width, height, 0);
  // Set on each call, since a pooled surface still has the filter of its last use.
  rt->SetFilterMode(source.GetFilterMode());
  RenderTexture* previous = Graphics::Active();
  Graphics::Blit(source, rt.get());
  Graphics::SetActive(rt.get());
  auto tex = Texture2D::Create(width, height, format, false);
  Graphics::ReadPixels(*tex, {0, 0, width, height}, 0, 0);
  tex->Apply();
  // Restored before the release, so that a surface back in the pool is not left active.
  Graphics::SetActive(previous);
  RenderTexture::ReleaseTemporary(rt);
  return tex;
}

bool ScreenCapture::SaveScreenPng(const std::string& path, std::string* error) {
  return CaptureScreen()->SavePng(path, error);
}

}  // namespace engine
