/*
 * Opens an SDL window with a current OpenGL context, then reports its sizes and DPI and swaps its
 * buffers. Opening runs in a fixed order: driver hint, video start, window, context, swap
 * interval. The object is filled in step by step, so a failure part way leaves the cleanup to the
 * destructor, which copes with a missing window or context.
 */
#include "engine/render/gl_window.h"

#include <SDL.h>

#include <string_view>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace engine {

namespace {
// These attributes are global SDL state read when a context is created, so each attempt sets all
// three again. Null lets the caller try another profile.
void* TryContext(SDL_Window* window, int profile, int major, int minor) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
  return SDL_GL_CreateContext(window);
}
}  // namespace

std::unique_ptr<GlWindow> GlWindow::Open(const Options& options, std::string* error) {
  // SDL's error text is copied before the return destroys the half-built window, since that
  // cleanup calls SDL again.
  auto fail = [&](std::string what) {
    if (error) *error = fmt::format("{}: {}", what, SDL_GetError());
    return nullptr;
  };
  // SDL picks its driver while video starts, so the hint has to come first.
  if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL video could not start");
  // Without a display SDL can still settle on a driver that shows nothing; say so, since a player
  // would otherwise wait for a window that never comes.
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string_view driverName = driver != nullptr ? driver : "";
  if (!options.offscreen && (driverName == "offscreen" || driverName == "dummy"))
    Log::Warningf(
        "no display was found (video driver '{}'): the game runs, but no window shows; "
        "use --headless for runs without a display",
        driver);
  // From here on an early return runs the destructor, which balances the video start above.
  std::unique_ptr<GlWindow> w(new GlWindow());
  w->offscreen_ = options.offscreen;
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
  if (w->window_ == nullptr) return fail("the window could not be opened");
  w->context_ = TryContext(w->window_, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3);
  if (w->context_ == nullptr) {
    w->context_ = TryContext(w->window_, SDL_GL_CONTEXT_PROFILE_ES, 3, 0);
    w->gles_ = w->context_ != nullptr;
  }
  if (w->context_ == nullptr) return fail("no OpenGL 3.3 or OpenGL ES 3.0 context");
  SDL_GL_MakeCurrent(w->window_, w->context_);
  if (options.vsync && !options.offscreen) SDL_GL_SetSwapInterval(1);
  if (options.offscreen) SDL_GL_SetSwapInterval(0);  // nothing to wait for
  return w;
}

GlWindow::~GlWindow() {
  // The context goes before the window it was made for, and video shuts down last.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 GlWindow::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // A 0 by 0 drawable is reported as 1 by 1, so callers can divide by either side.
  return {std::max(1, w), std::max(1, h)};
}

glm::ivec2 GlWindow::WindowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {std::max(1, w), std::max(1, h)};
}

float GlWindow::Dpi() const {
  float ddpi = 0, hdpi = 0, vdpi = 0;
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, &hdpi, &vdpi) != 0 || ddpi <= 0) return 160.f;
  return ddpi;  // per physical pixel, which is what the drawable has
}

void GlWindow::Swap() {
  SDL_GL_SwapWindow(window_);
}

}  // namespace engine
