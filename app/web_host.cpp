#include "app/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include <fmt/format.h>

#include "app/startup.h"
#include "core/loading/vexa_loader.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_recorder.h"
#include "engine/platform/application/application.h"
#include "engine/platform/application/random.h"
#include "engine/platform/desktop/desktop_ad_network.h"
#include "engine/platform/mobile/platform_services.h"
#include "engine/platform/web/console_analytics.h"
#include "engine/platform/web/web_input.h"
#include "engine/platform/web/web_storage.h"
#include "engine/render/gl_render_device.h"
#include "engine/render/gl_window.h"
#include "engine/render/render_system.h"
#include "engine/resources/resources.h"
#include "engine/save/save_store.h"
#include "engine/ui/rect_transform.h"
#include "game/bot/autoplay_bot.h"

namespace app {

std::vector<std::string> ArgumentsFromQuery(const std::string& query) {
  std::vector<std::string> args = {"vorrin-dash"};
  std::string_view rest = query;
  if (!rest.empty() && rest.front() == '?') rest.remove_prefix(1);
  auto decode = [](std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '+') {
        out += ' ';
      } else if (text[i] == '%' && i + 2 < text.size() &&
                 std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                 std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
        out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
        i += 2;
      } else {
        out += text[i];
      }
    }
    return out;
  };
  while (!rest.empty()) {
    std::size_t amp = rest.find('&');
    std::string_view pair = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    if (pair.empty()) continue;
    std::size_t eq = pair.find('=');
    std::string key = decode(pair.substr(0, eq));
    std::string value = eq == std::string_view::npos ? "" : decode(pair.substr(eq + 1));
    if (key == "trace") {
      // The page has no files: the trace goes to the console, or nowhere.
      if (value.empty() || value == "1" || value == "true") args.push_back("--trace=-");
      continue;
    }
    args.push_back(value.empty() ? "--" + key : "--" + key + "=" + value);
  }
  return args;
}

namespace {

// Everything of the running game; it lives as long as the page.
struct WebGame {
  CommandLine options;
  engine::ConsoleLogSink console;
  engine::RealClock clock;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::GlWindow> window;
  std::unique_ptr<engine::WebInput> input;
  std::optional<bot::AutoplayBot> autoplay;
  bool hidden = false;
  bool ended = false;
  std::int64_t frames = 0;
  // Milliseconds of each frame's work (the engine's frame, not the wait for the next one), kept for
  // the frame-time report the page asks for (Module.vorrinFrameTimes).
  std::vector<float> workMs;
  std::vector<float> intervalMs;  // from one frame's start to the next one's
  double lastStart = 0;
};
WebGame* g_game = nullptr;

// The page's side in the input phase and at the frame's end: its size, and the storage sync.
class WebSystem : public engine::EngineSystem {
 public:
  explicit WebSystem(engine::GlWindow& window) : window_(window) { Resized(); }
  void PollInput() override { Resized(); }
  void EndFrame() override { engine::web::SyncStorageIfChanged(); }

 private:
  void Resized() {
    engine::GlWindow::SyncCanvasSize();
    glm::ivec2 size = window_.DrawableSize();
    if (size == last_) return;
    last_ = size;
    engine::Input::SetScreenSize(size);
    engine::Input::SetDpi(window_.Dpi());
  }
  engine::GlWindow& window_;
  glm::ivec2 last_{0};
};

void End() {
  WebGame& g = *g_game;
  if (g.ended) return;
  g.ended = true;
  emscripten_cancel_main_loop();
  g.engine->Shutdown();
  engine::SaveStore::CloseCurrent();
  engine::web::SyncStorage();
  std::fprintf(stderr, "vorrin-dash: %lld frames, the game has ended\n", static_cast<long long>(g.frames));
  engine::Trace::Close();
}

// The frame times kept for the report: the latest ten minutes at most (at 60 frames a second), in
// storage reserved once, so a long session neither grows nor reallocates inside a frame.
constexpr std::size_t kKeptFrameTimes = 36000;
void KeepFrameTime(std::vector<float>& times, double ms) {
  if (times.capacity() < kKeptFrameTimes) times.reserve(kKeptFrameTimes);
  if (times.size() == kKeptFrameTimes) times.erase(times.begin(), times.begin() + kKeptFrameTimes / 2);
  times.push_back(static_cast<float>(ms));
}

void Frame() {
  WebGame& g = *g_game;
  // A hidden page gets no frames, as a phone gives a paused app none (browsers mostly stop the
  // animation frames themselves; some keep a slow timer going).
  if (g.ended || g.hidden) return;
  double start = emscripten_get_now();
  if (g.lastStart > 0) KeepFrameTime(g.intervalMs, start - g.lastStart);
  g.lastStart = start;
  if (g.autoplay) g.autoplay->BeforeFrame();
  g.engine->Frame();
  ++g.frames;
  KeepFrameTime(g.workMs, emscripten_get_now() - start);
  if (g.engine->QuitRequested()) End();
}

// The page hidden (another tab, the phone locked, the app switcher) pauses the game as a phone's
// focus loss does; shown again, it goes on.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  WebGame& g = *g_game;
  bool hidden = event->hidden != 0;
  if (hidden == g.hidden || g.ended) return EM_FALSE;
  g.hidden = hidden;
  g.lastStart = 0;  // the time away is no frame interval
  if (hidden) {
    g.input->ReleaseAll();
    engine::InputRecorder::Focus(false);
    engine::Application::NotifyFocus(false);
    engine::Application::NotifyPause(true);
    engine::web::SyncStorage();  // the tab may be closed from here on
  } else {
    engine::InputRecorder::Focus(true);
    engine::Application::NotifyFocus(true);
    engine::Application::NotifyPause(false);
  }
  std::printf("vorrin-dash: the page is %s\n",
              hidden ? "hidden: the game pauses" : "shown again: the game goes on");
  std::fflush(stdout);
  return EM_FALSE;
}

const char* OnBeforeUnload(int, const void*, void*) {
  engine::web::SyncStorage();
  return nullptr;  // no question to the player
}

}  // namespace

// For the page's frame-time report: the median and 99th percentile of the frames' work (the
// engine's frame on the page's thread) and of the time from one frame to the next (which holds the
// browser's drawing and its wait for the display), in milliseconds; `reset` starts a new window.
extern "C" EMSCRIPTEN_KEEPALIVE void vorrin_frame_times(int reset) {
  if (g_game == nullptr) return;
  auto summary = [](std::vector<float> ms) {
    if (ms.empty()) return std::string("no frames");
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) {
      return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * static_cast<double>(ms.size())))];
    };
    return fmt::format("median {:.2f} ms, p99 {:.2f} ms", at(0.5), at(0.99));
  };
  std::printf("vorrin-dash: frame work over %zu frames: %s; frame to frame: %s\n", g_game->workMs.size(),
              summary(g_game->workMs).c_str(), summary(g_game->intervalMs).c_str());
  std::fflush(stdout);
  if (reset) {
    g_game->workMs.clear();
    g_game->intervalMs.clear();
  }
}

// The page's view of the game, for its scripts and the browser test. The number of frames run.
extern "C" EMSCRIPTEN_KEEPALIVE int vorrin_frames() {
  return g_game != nullptr ? static_cast<int>(g_game->frames) : 0;
}

// The centre of the active UI element `name` in the canvas's CSS pixels (origin at the top left),
// as "x,y", or "" when there is none. The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vorrin_object_center(const char* name) {
  static std::string text;
  text.clear();
  if (g_game != nullptr && g_game->window && !g_game->ended) {
    engine::SceneObject* object = engine::FindObjectByName(name);
    auto* rect = object != nullptr && object->ActiveInHierarchy()
                     ? object->GetComponent<engine::RectTransform>()
                     : nullptr;
    if (rect != nullptr) {
      glm::vec2 at = rect->ScreenRect().Center();
      glm::vec2 pixels = glm::vec2(g_game->window->DrawableSize());
      glm::vec2 css = glm::vec2(g_game->window->WindowSize());
      text = fmt::format("{:.1f},{:.1f}", at.x * css.x / pixels.x, (pixels.y - at.y) * css.y / pixels.y);
    }
  }
  return text.c_str();
}

// The world position of the object `name` as "x,y,z", or "" when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vorrin_object_position(const char* name) {
  static std::string text;
  text.clear();
  engine::SceneObject* object =
      g_game != nullptr && !g_game->ended ? engine::FindObjectByName(name) : nullptr;
  if (object != nullptr) {
    glm::vec3 at = object->GetTransform().Position();
    text = fmt::format("{:.3f},{:.3f},{:.3f}", at.x, at.y, at.z);
  }
  return text.c_str();
}

// An integer of the save store, as the game reads it.
extern "C" EMSCRIPTEN_KEEPALIVE int vorrin_saved_int(const char* key, int fallback) {
  return engine::SaveStore::Current().GetInt(key, fallback);
}

int StartWebGame(const CommandLine& options) {
  g_game = new WebGame();
  WebGame& g = *g_game;
  g.options = options;
  engine::Log::AddSink(&g.console);
  engine::Log::SetDebugEnabled(options.verbose);
  if (options.trace && !engine::Trace::Open(*options.trace)) return 2;
  if (options.autoplay) g.autoplay.emplace(options.autoplayLevels, options.autoplayContinues);

  engine::web::InstallStorageWatch();  // before anything opens the save file
  engine::Application::SetHeadless(false);
  engine::Application::ForceDebugBuild(options.debugBuild);
  engine::Application::SetPersistentDataPath(options.dataDir ? *options.dataDir : engine::web::kDataFolder);
  engine::DesktopAdNetwork::SetRunMode(options.ads);
  if (options.contentDir) engine::Resources::SetContentRoot(*options.contentDir);
  VexaLoader::sceneAfterSplashOverride = options.scene ? *options.scene : options.prototype ? "0" : "";
  const std::uint32_t seed =
      options.seed ? *options.seed : static_cast<std::uint32_t>(std::random_device{}());
  engine::Random::InitState(seed);

  g.engine = std::make_unique<engine::Engine>(g.clock);
  engine::Engine& e = *g.engine;
  engine::PlatformServices::Get().Install(std::make_unique<engine::ConsoleAnalytics>());
  std::string error;
  g.window = engine::GlWindow::Open({}, &error);
  if (!g.window) {
    engine::Log::Errorf("cannot show the game: {}", error);
    return 1;
  }
  std::unique_ptr<engine::RenderDevice> device;
  try {
    device = std::make_unique<engine::GlRenderDevice>(*g.window);
  } catch (const std::exception& ex) {
    engine::Log::Errorf("cannot show the game: {}", ex.what());
    return 1;
  }
  g.input = std::make_unique<engine::WebInput>();
  e.AddSystem(std::make_unique<WebSystem>(*g.window));
  e.AddSystem(std::make_unique<engine::RenderSystem>(std::move(device)));
  e.AddSystem(std::make_unique<engine::AudioSystem>(true));
  RegisterStartup(e);
  if (options.scene && !e.HasScene(*options.scene)) {
    engine::Log::Errorf("scene: no scene named '{}'", *options.scene);
    return 2;
  }
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  emscripten_set_beforeunload_callback(nullptr, OnBeforeUnload);
  e.Boot();
  std::printf("vorrin-dash: running (seed %u)\n", seed);
  std::fflush(stdout);
  emscripten_set_main_loop(Frame, 0, 0);  // the browser's animation frame
  return 0;
}

}  // namespace app
