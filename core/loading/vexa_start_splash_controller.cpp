/*
 * Hides the video surface in SetupCamera, shows it in Play and colours the background from the
 * stored camera at start.
 */
#include "core/loading/vexa_start_splash_controller.h"

#include "engine/scene/scene_object.h"

void VexaStartSplashController::SetupCamera(engine::Camera* camera) {
  _splashScreenCamera = camera;
  if (videoTexture) videoTexture->GetSceneObject().SetActive(false);
}

void VexaStartSplashController::Play() {
  if (videoTexture) videoTexture->GetSceneObject().SetActive(true);
}

void VexaStartSplashController::OnStart() {
  // SetupCamera has to run before this, or the background keeps its own colour.
  if (!backgroud || !_splashScreenCamera) return;
  const engine::Color& c = _splashScreenCamera->backgroundColor;
  backgroud->color = {c.r, c.g, c.b, c.a};
}
