#pragma once
// The SDL window with its OpenGL context: 3.3 core where the driver has it, else OpenGL ES 3.0
// (the shaders are written for both). With SDL's offscreen video driver the same code renders
// without a display (headless --render, tests, benchmarks) on Mesa's software rasteriser. In the
// browser build it is the page's canvas with a WebGL 2 context (engine/platform/web/).
#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace engine {

class GlWindow {
 public:
  struct Options {
    std::string title = "Vorrin Dash";
    int width = 720;  // window size in screen coordinates: portrait, phone-shaped
    int height = 1280;
    bool offscreen = false;  // use SDL's offscreen video driver (no display needed)
    bool vsync = true;
  };

  // Initialises SDL video, opens the window and makes its context current; null with *error set
  // when any step fails.
  static std::unique_ptr<GlWindow> Open(const Options& options, std::string* error);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  SDL_Window* Window() const { return window_; }
  void* Context() const { return context_; }
  bool IsGles() const { return gles_; }
  bool IsOffscreen() const { return offscreen_; }
  // Pixels of the drawable (larger than the window size on high-DPI displays).
  glm::ivec2 DrawableSize() const;
  glm::ivec2 WindowSize() const;
  // Dots per inch of the window's display; 160 when the display does not say.
  float Dpi() const;
  void Swap();
  // The browser build only: sizes the canvas's pixels to its size on the page times the device's
  // pixel ratio (after the page was resized or turned).
  static void SyncCanvasSize();

 private:
  GlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
  bool offscreen_ = false;
};

}  // namespace engine
