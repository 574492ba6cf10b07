/*
 * Takes pictures of the whole screen or of a single camera and hands each to a callback as a
 * texture. Both ways finish after the request returns: the screen capture waits in a coroutine for
 * the end of the frame, the camera capture in a temporary component for its late update.
 */
#include "core/utilities/vexa_screen_util.h"

#include <algorithm>

#include "core/deferred/vexa_coroutine.h"
#include "core/utilities/vexa_icon_manager.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/task/waits.h"

namespace VX {

namespace {

// The parameters are held by value because the coroutine resumes after its caller has returned.
engine::Routine CaptureScreenAtEndOfFrame(int maxSize, VexaScreenUtil::Callback callback) {
  co_await engine::EndOfFrame();
  const glm::ivec2 size = engine::Input::ScreenSize();
  auto texture = engine::Texture2D::Create(size.x, size.y, engine::TextureFormat::RGB24, false);
  // With no render target active, ReadPixels takes the screen itself.
  engine::Graphics::SetActive(nullptr);
  engine::Graphics::ReadPixels(*texture, {0, 0, size.x, size.y}, 0, 0);
  texture->Apply();
  const int longer = std::max(size.x, size.y);
  // For 1920x1080 and maxSize 480 the factor is 480 / 1920 = 0.25; smaller pictures are never
  // enlarged.
  if (maxSize >= 1 && longer > maxSize)
    texture = VexaIconManager::ResizeTexture(*texture, VexaIconManager::ImageFilterMode::Nearest,
                                             static_cast<float>(maxSize) / static_cast<float>(longer));
  if (callback) callback(texture);
}

}  // namespace

void VexaScreenUtil::TakeScreenshot(Callback callback) {
  // Zero fails the maxSize >= 1 test, so the picture keeps its full size.
  TakeScreenshot(0, std::move(callback));
}

void VexaScreenUtil::TakeScreenshot(int maxSize, Callback callback) {
  VexaCoroutine::Start(CaptureScreenAtEndOfFrame(maxSize, std::move(callback)));
}

void VexaScreenUtil::TakeScreenshot(engine::Camera* camera, Callback callback) {
  auto* shot = engine::SceneObject::Create("QoScreenshot")->AddComponent<CameraScreenshot>();
  const glm::ivec2 size = engine::Input::ScreenSize();
  // These fields are filled in before the component's first late update reads them.
  shot->m_camera = camera;
  shot->m_callback = std::move(callback);
  shot->resWidth = size.x;
  shot->resHeight = size.y;
}

void VexaScreenUtil::CameraScreenshot::OnLateUpdate() {
  std::shared_ptr<engine::Texture2D> texture;
  if (m_camera) {
    auto target = std::make_shared<engine::RenderTexture>(resWidth, resHeight, 24);
    m_camera->targetTexture = target;
    texture = engine::Texture2D::Create(resWidth, resHeight, engine::TextureFormat::RGB24, false);
    m_camera->Render();
    // ReadPixels copies from the active target, so it must be set before the read and released
    // afterwards.
    engine::Graphics::SetActive(target.get());
    engine::Graphics::ReadPixels(*texture, {0, 0, resWidth, resHeight}, 0, 0);
    texture->Apply();
    m_camera->targetTexture = nullptr;
    engine::Graphics::SetActive(nullptr);
  }
  // No camera (or one destroyed since the request) gives no picture; the callback still hears of
  // it once and the helper object goes, rather than failing at every late update.
  if (m_callback) m_callback(texture);
  engine::Destroy(&GetSceneObject());
}

}  // namespace VX
