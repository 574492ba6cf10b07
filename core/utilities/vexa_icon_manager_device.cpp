// The graphics-device half of VexaIconManager (the processor half is vexa_icon_manager.cpp).
#include "core/utilities/vexa_icon_manager.h"
#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"

namespace VX {

// Copies source into a temporary render target of the new size and reads the pixels back into a
// new texture. The source keeps the Point filter mode after the call.
VexaIconManager::TextureRef VexaIconManager::Resize(engine::Texture2D& source, int newWidth, int newHeight) {
  source.SetFilterMode(engine::FilterMode::Point);
  auto target = engine::RenderTexture::GetTemporary(newWidth, newHeight);
  target->SetFilterMode(engine::FilterMode::Point);
  // ReadPixels takes no source argument and reads the active target, so this must precede it.
  engine::Graphics::SetActive(target.get());
  engine::Graphics::Blit(source, target.get());
  auto result = engine::Texture2D::Create(newWidth, newHeight);
  engine::Graphics::ReadPixels(*result, {0, 0, newWidth, newHeight}, 0, 0);
  result->Apply();
  // Deactivated before release.
  engine::Graphics::SetActive(nullptr);
  engine::RenderTexture::ReleaseTemporary(target);
  return result;
}

}  // namespace VX
