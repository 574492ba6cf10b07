/*
 * Hands the engine a callback that builds the boot scene, a core camera plus the loader that
 * drives it, and separately registers templates for the frame-rate display and the debug console.
 */
#include "content/boot/boot_scene.h"

#include "core/loading/vexa_loader.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/debug_console.h"
#include "engine/render/frame_rate_display.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_object.h"

namespace content {

void RegisterBootScene(engine::Engine& engine) {
  engine.RegisterScene(kBootScene, 0, [](engine::Scene) {
    auto* cameraObject = engine::SceneObject::Create("CoreCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
    camera->backgroundColor = {0.f, 0.f, 0.f, 1.f};  // the loader sets the splash colour
    camera->depth = -10.f;                           // under every other camera

    // The camera is made first because the loader keeps a pointer to it; coreCamera is set only
    // after AddComponent returns, so nothing run during that call can rely on it.
    auto* loader = engine::SceneObject::Create("VexaLoader")->AddComponent<VexaLoader>();
    loader->coreCamera = camera;
  });
}

// Each callback only adds its component to the root it is given; it creates no object itself.
void RegisterFrameworkTemplates() {
  engine::Resources::RegisterTemplate(
      kFpsConsoleTemplate, [](engine::SceneObject& root) { root.AddComponent<engine::FrameRateDisplay>(); });
  engine::Resources::RegisterTemplate(
      kDebugConsoleTemplate, [](engine::SceneObject& root) { root.AddComponent<engine::DebugConsole>(); });
}

}  // namespace content
