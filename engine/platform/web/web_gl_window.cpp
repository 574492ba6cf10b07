// GlWindow in the browser: the page's canvas ("#canvas") with a WebGL 2 context, the renderer's
// OpenGL ES 3.0. The canvas's backing store is kept at its CSS size times the device's pixel ratio
// (SyncCanvasSize), so the picture is sharp on a phone.
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/gl_window.h"

namespace engine {

namespace {
constexpr const char* kCanvas = "#canvas";

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE Handle(void* context) {
  return static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<std::intptr_t>(context));
}
}  // namespace

std::unique_ptr<GlWindow> GlWindow::Open(const Options& /*options*/, std::string* error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;  // the renderer draws into its own framebuffer
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (context <= 0) {
    if (error) *error = "this browser gives the page no WebGL 2 context";
    return nullptr;
  }
  emscripten_webgl_make_context_current(context);
  std::unique_ptr<GlWindow> w(new GlWindow());
  w->context_ = reinterpret_cast<void*>(static_cast<std::intptr_t>(context));
  w->gles_ = true;
  SyncCanvasSize();
  return w;
}

GlWindow::~GlWindow() {
  if (context_) emscripten_webgl_destroy_context(Handle(context_));
}

void GlWindow::SyncCanvasSize() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  double ratio = emscripten_get_device_pixel_ratio();
  int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  int now = 0, nowHeight = 0;
  emscripten_get_canvas_element_size(kCanvas, &now, &nowHeight);
  if (now != width || nowHeight != height) emscripten_set_canvas_element_size(kCanvas, width, height);
}

glm::ivec2 GlWindow::DrawableSize() const {
  int w = 0, h = 0;
  emscripten_get_canvas_element_size(kCanvas, &w, &h);
  return {std::max(1, w), std::max(1, h)};
}

glm::ivec2 GlWindow::WindowSize() const {
  double w = 0, h = 0;
  emscripten_get_element_css_size(kCanvas, &w, &h);
  return {std::max(1, static_cast<int>(std::lround(w))), std::max(1, static_cast<int>(std::lround(h)))};
}

// On phones a CSS pixel is about one density-independent pixel (1/160 inch).
float GlWindow::Dpi() const {
  return static_cast<float>(160.0 * emscripten_get_device_pixel_ratio());
}

void GlWindow::Swap() {}  // the browser shows the canvas when the animation frame returns

}  // namespace engine
