#pragma once
// Pictures of what is drawn: the whole screen after rendering, or one camera's view rendered on
// demand into a texture of a chosen size, and a texture resized on the graphics device. Each
// gives a new texture, already applied (uploaded). Headless without rendering the pictures have
// the right size and hold the clear colour.
#include <memory>

#include "engine/render/texture2d.h"

namespace engine {

class Camera;

class ScreenCapture {
 public:
  // The screen as drawn this frame (call after rendering, e.g. at the end of the frame), RGB24
  // unless asked otherwise, screen width x height.
  static std::shared_ptr<Texture2D> CaptureScreen(TextureFormat format = TextureFormat::RGB24);
  // Renders `camera` once into a width x height target with a 24-bit depth buffer and reads it
  // back; the camera's own target is restored afterwards.
  static std::shared_ptr<Texture2D> CaptureCamera(Camera& camera, int width, int height,
                                                  TextureFormat format = TextureFormat::RGB24);
  // `source` stretched to width x height on the device, sampled with the source's filter mode,
  // read back into a new texture of `format`.
  static std::shared_ptr<Texture2D> Resize(const Texture2D& source, int width, int height,
                                           TextureFormat format = kDefaultTextureFormat);
  // Writes the screen to a PNG file; false (with *error set) when it cannot.
  static bool SaveScreenPng(const std::string& path, std::string* error = nullptr);
};

}  // namespace engine
