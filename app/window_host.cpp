/*
 * Gives a run its window, sound and screenshots. Install picks a visible window, an offscreen one
 * or no drawing at all, and adds the matching systems to the engine. With a window, WindowSystem
 * then passes SDL's events on each frame and writes the screenshots that are due. It shares the
 * list of pending shots with WindowHost, so Finish, called after the last frame, can report those
 * never taken.
 */
#include "app/window_host.h"

#include <SDL.h>

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_recorder.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/application/application.h"
#include "engine/platform/application/haptics.h"
#include "engine/render/gl_render_device.h"
#include "engine/render/gl_window.h"
#include "engine/render/imgui_layer.h"
#include "engine/render/null_render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/screen_capture.h"

namespace app {

struct WindowHost::Shots {
  std::vector<ScreenshotRequest> pending;  // by time
  bool failed = false;
};

namespace {

// The window's events in the input phase; the screenshots at the end of the frame.
class WindowSystem : public engine::EngineSystem {
 public:
  WindowSystem(engine::Engine& engine, engine::GlWindow& window, std::shared_ptr<WindowHost::Shots> shots)
      : engine_(engine), window_(window), shots_(std::move(shots)) {
    // Sets the screen size and DPI at once, before any size event has arrived.
    Resized();
  }

  void PollInput() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      double now = engine::Time::realtimeSinceStartup();
      if (e.type == SDL_QUIT) {
        engine_.RequestQuit();
        continue;
      }
      if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
            input_.ReleaseAll(now);  // no release will come for what was held
            engine::InputRecorder::Focus(false);
            engine::Application::NotifyFocus(false);
            engine::Application::NotifyPause(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine::InputRecorder::Focus(true);
            engine::Application::NotifyFocus(true);
            engine::Application::NotifyPause(false);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            input_.ReleaseAll(now);
            engine::Application::NotifyPause(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
            // A window can be restored without having the focus; it then stays paused until
            // FOCUS_GAINED resumes it.
            if (engine::Application::IsFocused()) engine::Application::NotifyPause(false);
            break;
          // SDL sends this event for every change of size, including those the program makes
          // itself, whereas RESIZED covers only changes from outside.
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            Resized();
            break;
          default:
            break;
        }
        continue;
      }
      if (engine::ImGuiLayer::ProcessEvent(e)) continue;  // the pointer is on a developer panel
      // Both sizes are passed because they differ on high-density displays, where one window unit
      // covers several pixels.
      input_.Handle(e, window_.WindowSize(), window_.DrawableSize(), now);
    }
  }

  void EndFrame() override {
    auto& pending = shots_->pending;
    double now = engine_.GetTime().unscaledTime;
    // The list is sorted, so the loop can stop at the first shot not yet due. The tolerance
    // catches rounding in the clock: a shot for 1.0 s is taken at 0.9999999999 s, not a frame
    // later.
    while (!pending.empty() && pending.front().seconds <= now + 1e-9) {
      const ScreenshotRequest& shot = pending.front();
      std::string error;
      if (engine::ScreenCapture::SaveScreenPng(shot.file.string(), &error)) {
        engine::Log::Infof("screenshot at {:.2f} s written to {}", now, shot.file.string());
      } else {
        engine::Log::Errorf("screenshot at {} s: {}", shot.seconds, error);
        shots_->failed = true;
      }
      // `shot` refers into the list, so the erase comes after its last use. A failed shot is
      // removed as well: it is not tried again, but `failed` remembers it.
      pending.erase(pending.begin());
    }
  }

 private:
  void Resized() {
    engine::Input::SetScreenSize(window_.DrawableSize());
    // Offscreen the DPI is fixed, so it does not depend on the display of the machine.
    engine::Input::SetDpi(window_.IsOffscreen() ? 160.f : window_.Dpi());
  }

  engine::Engine& engine_;
  engine::GlWindow& window_;
  std::shared_ptr<WindowHost::Shots> shots_;
  engine::SdlInput input_;
};

}  // namespace

WindowHost::WindowHost(const CommandLine& options) : options_(options), shots_(std::make_shared<Shots>()) {
  shots_->pending = options.screenshots;
  // Stable, so shots asked for at the same time are written in the order they were given.
  std::stable_sort(
      shots_->pending.begin(), shots_->pending.end(),
      [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.seconds < b.seconds; });
}

// The engine is held by a plain pointer, so it must still exist when this runs.
WindowHost::~WindowHost() {
  if (engine_ != nullptr) engine_->Shutdown();  // the renderer needs the window's context to close
  engine::Haptics::CloseDevices();
  window_.reset();
}

bool WindowHost::Install(engine::Engine& engine) {
  engine_ = &engine;
  // Only headless without render skips drawing; headless with render draws to an offscreen window.
  bool drawing = !options_.headless || options_.render;
  if (!drawing) {
    // The cheap path: nothing of SDL video, nothing drawn, silent.
    engine.AddSystem(std::make_unique<engine::RenderSystem>(std::make_unique<engine::NullRenderDevice>()));
    engine.AddSystem(std::make_unique<engine::AudioSystem>(false));
    return true;
  }
  engine::GlWindow::Options w;
  w.offscreen = options_.headless;
  w.width = options_.windowWidth;
  w.height = options_.windowHeight;
  std::string error;
  window_ = engine::GlWindow::Open(w, &error);
  if (!window_) {
    engine::Log::Errorf("cannot show the game: {}", error);
    return false;
  }
  std::unique_ptr<engine::RenderDevice> device;
  try {
    // Created before any system is added, so a failure here leaves the engine without half of its
    // systems.
    device = std::make_unique<engine::GlRenderDevice>(*window_);
  } catch (const std::exception& e) {
    engine::Log::Errorf("cannot show the game: {}", e.what());
    return false;
  }
  engine.AddSystem(std::make_unique<WindowSystem>(engine, *window_, shots_));
  engine.AddSystem(std::make_unique<engine::RenderSystem>(std::move(device)));
  // Rendering a headless run does not turn its sound on.
  engine.AddSystem(std::make_unique<engine::AudioSystem>(!options_.headless));
  if (!options_.headless) {
    engine::Haptics::OpenDevices();
    SDL_SetWindowMinimumSize(window_->Window(), 180, 320);
  }
  return true;
}

// Returns false if a shot failed or was never reached. Clearing the list keeps a second call from
// reporting the same shots again, but the result stays false.
bool WindowHost::Finish() {
  for (const auto& shot : shots_->pending) {
    engine::Log::Errorf("screenshot at {} s was not written to {}: the run ended first", shot.seconds,
                        shot.file.string());
    shots_->failed = true;
  }
  shots_->pending.clear();
  return !shots_->failed;
}

}  // namespace app
