#pragma once
// Screenshots of the whole screen (after rendering, optionally scaled down so that its longer side
// fits maxSize) and of one camera rendered on its own at screen size.
#include <functional>
#include <memory>

#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/render/texture2d.h"
#include "engine/scene/component.h"

namespace VX {

class VexaScreenUtil {
 public:
  VexaScreenUtil() = delete;

  using Callback = std::function<void(std::shared_ptr<engine::Texture2D>)>;

  // Made by TakeScreenshot(camera, ...) on an object "QoScreenshot"; captures at its next late
  // update, hands the texture over and destroys its object.
  class CameraScreenshot : public engine::Component {
   public:
    Callback m_callback;                   // receives the capture
    engine::Ref<engine::Camera> m_camera;  // the camera to render
    int resHeight = 0;                     // screen height in pixels when asked
    int resWidth = 0;                      // screen width in pixels when asked

   protected:
    void OnLateUpdate() override;
  };

  // The screen at the end of this frame, at full size.
  static void TakeScreenshot(Callback callback);
  // The screen at the end of this frame (RGB, 8 bits a channel, no smaller levels). With maxSize 1
  // or more and a longer side above it, scaled by maxSize / longer side with the nearest filter
  // (the result is then RGBA).
  static void TakeScreenshot(int maxSize, Callback callback);
  // `camera` rendered once into a screen-sized texture, handed over at the next late update.
  static void TakeScreenshot(engine::Camera* camera, Callback callback);
};

}  // namespace VX
