#pragma once
// The splash scene's visible layers: a full-screen background in the camera's colour and the
// surface that shows the video, hidden until playback has really started.
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"

class VexaStartSplashController : public engine::Component {
 public:
  engine::Ref<engine::Image> backgroud;        // full-screen background
  engine::Ref<engine::RawImage> videoTexture;  // shows the video frames

  // Keeps the camera (its colour becomes the background's) and hides the video surface.
  void SetupCamera(engine::Camera* camera);
  // Shows the video surface.
  void Play();

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Camera> _splashScreenCamera;
};
