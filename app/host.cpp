#include "app/host.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <random>
#include <thread>

#include <unistd.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/replay_options.h"
#include "app/run_stats.h"
#include "app/startup.h"
#include "app/window_host.h"
#include "core/loading/vexa_loader.h"
#include "engine/automation/script_runner.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/engine.h"
#include "engine/input/input_recorder.h"
#include "engine/input/input_replay.h"
#include "engine/platform/application/application.h"
#include "engine/platform/application/data_folder_lock.h"
#include "engine/platform/application/random.h"
#include "engine/platform/desktop/desktop_ad_network.h"
#include "engine/platform/mobile/notification_store.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/resources/resources.h"
#include "engine/save/save_store.h"
#include "engine/scene/scene_dump.h"
#include "game/bot/autoplay_bot.h"

namespace app {

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;   // the simulated clock's step and the window's pace
volatile std::sig_atomic_t g_interrupted = 0;  // the signal that asked the run to end, or 0

// SIGTERM / SIGINT: the frame loop ends at the next frame. Work inside one frame (a long level
// build or load) does not look at the flag, so the run is also ended for it a second later: every
// save is on disk when its write returns (WAL), so leaving then loses nothing a kill would not.
void OnInterrupt(int signal) {
  if (g_interrupted == 0) {
    g_interrupted = signal;
    ::alarm(1);
  }
}
void OnInterruptOverdue(int) {
  ::_exit(128 + g_interrupted);
}

void InstallInterruptHandlers() {
  std::signal(SIGALRM, OnInterruptOverdue);
}

// Frames to run for --frames / --seconds, or -1 for "until the game quits".
std::int64_t FrameBudget(const CommandLine& options) {
  std::int64_t budget = -1;
  if (options.frames) budget = *options.frames;
  if (options.seconds) {
    auto bySeconds = static_cast<std::int64_t>(std::ceil(*options.seconds / kFrameSeconds - 1e-9));
    budget = budget < 0 ? bySeconds : std::min(budget, bySeconds);
  }
  return budget;
}
}  // namespace

std::uint32_t ConfigureRun(const CommandLine& options) {
  engine::Application::SetHeadless(options.headless);
  engine::Application::ForceDebugBuild(options.debugBuild);
  engine::DesktopAdNetwork::SetRunMode(options.ads);
  if (options.shadows) engine::RenderSettings::Current().shadows = *options.shadows;
  if (options.dataDir) engine::Application::SetPersistentDataPath(*options.dataDir);
  if (options.contentDir) engine::Resources::SetContentRoot(*options.contentDir);
  // --scene NAME; --prototype: the prototype's first level; empty: the settings asset's scene.
  VexaLoader::sceneAfterSplashOverride = options.scene ? *options.scene : options.prototype ? "0" : "";
  const std::uint32_t seed = options.seed       ? *options.seed
                             : options.headless ? 1u
                                                : static_cast<std::uint32_t>(std::random_device{}());
  engine::Random::InitState(seed);
  return seed;
}

bool InstallGame(engine::Engine& engine, WindowHost& window, const CommandLine& options) {
  const bool shown = window.Install(engine);
  // A replay feeds the input phase as a window would.
  if (shown && options.replayInput)
    engine.AddSystem(std::make_unique<engine::InputReplay>(*options.replayInput));
  // Registered even when nothing can be shown, so that the scene names can still be checked.
  RegisterStartup(engine);
  return shown;
}

int RunGame(const CommandLine& options) {
  InstallInterruptHandlers();
  // One game per data folder, settled before anything is written there (a trace or a recording
  // may be in it too).
  std::string lockError;
  const std::optional<engine::DataFolderLock> lock = engine::DataFolderLock::Take(
      options.dataDir ? *options.dataDir : engine::Application::DefaultPersistentDataPath(), lockError);
  if (!lock) {
    std::fputs(RefusalLine(fmt::format("vorrin-dash: {}", lockError)).c_str(), stderr);
    return 2;
  }
  engine::ConsoleLogSink console;
  engine::Log::AddSink(&console);
  engine::Log::SetDebugEnabled(options.verbose);
  std::string traceError;
  if (options.trace && !engine::Trace::Open(*options.trace, &traceError)) {
    std::fputs(RefusalLine(fmt::format("vorrin-dash: --trace: {}", traceError)).c_str(), stderr);
    engine::Log::RemoveSink(&console);
    return 2;
  }

  // An automation scenario is read before anything runs, so a bad one costs no start-up.
  std::optional<engine::ScriptRunner> script;
  if (options.script) {
    engine::ScriptParse parsed = engine::LoadScript(options.script->string());
    if (!parsed.script) {
      std::fputs(RefusalLine(fmt::format("vorrin-dash: {}", parsed.error)).c_str(), stderr);
      engine::Trace::Close();
      engine::Log::RemoveSink(&console);
      return 2;
    }
    script.emplace(std::move(*parsed.script));
    script->quitAtEnd = options.headless;
  }
  std::optional<bot::AutoplayBot> autoplay;
  if (options.autoplay) autoplay.emplace(options.autoplayLevels, options.autoplayContinues);

  const std::uint32_t seed = ConfigureRun(options);
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);

  engine::SimulatedClock simulated;
  engine::RealClock real;
  engine::HostClock& clock = options.headless ? static_cast<engine::HostClock&>(simulated) : real;
  auto wallStart = std::chrono::steady_clock::now();
  std::int64_t budget = FrameBudget(options);
  std::int64_t frames = 0;
  int exitCode = 0;
  bool unknownScene = false;  // a command-line error found once the scenes are registered
  {
    engine::Engine engine(clock);
    WindowHost window(options);  // window, renderer, input, audio; null parts when headless
    bool shown = InstallGame(engine, window, options);
    // Recording starts once the screen is known.
    bool recordFailed = false;
    if (shown && options.record) {
      std::string error;
      recordFailed = !engine::InputRecorder::Start(*options.record, RecordingHeader(options, seed), &error);
      if (recordFailed) std::fputs(RefusalLine(fmt::format("vorrin-dash: {}", error)).c_str(), stderr);
      shown = !recordFailed;
    }
    // --scene names a registered scene; the list is known only once the content is registered.
    if (options.scene && !engine.HasScene(*options.scene)) {
      // fmt::join rather than string additions: g++ 12 at -O2 warns (falsely) on those.
      const std::string known = fmt::format("{}", fmt::join(engine.SceneNames(), ", "));
      std::fputs(RefusalLine(fmt::format("vorrin-dash: --scene: no scene named '{}' (known: {})",
                                         *options.scene, known))
                     .c_str(),
                 stderr);
      unknownScene = true;
      shown = false;
    }
    RunStats stats;
    if (shown) engine.Boot();
    while (shown && (budget < 0 || frames < budget) && !engine.QuitRequested() && !g_interrupted) {
      if (options.headless) {
        simulated.Advance(kFrameSeconds);
      } else {
        // Pace the windowless run at 60 frames a second.
        double next = static_cast<double>(frames + 1) * kFrameSeconds;
        double wait = next - real.Now();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
      }
      if (script) script->BeforeFrame();  // its input reaches this frame's input phase
      if (autoplay) autoplay->BeforeFrame();
      if (options.stats) {
        const auto start = std::chrono::steady_clock::now();
        engine.Frame();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const engine::RenderSystem* render = engine::RenderSystem::Current();
        stats.AddFrame(ms, render ? render->LastFrameStats().drawCalls : 0,
                       render ? render->LastFrameStats().triangles : 0);
      } else {
        engine.Frame();
      }
      ++frames;
    }
    // A signal's deadline is for a frame that does not end; the shutdown that follows may take
    // longer (the last saves and the trace are written) and must not be cut short.
    ::alarm(0);
    if (!recordFailed) engine::InputRecorder::Stop(frames);
    if (options.dumpScenes) std::printf("%s\n", engine::DumpScenes(engine).dump(2).c_str());
    double simulatedSeconds = engine.GetTime().unscaledTime;
    engine.Shutdown();
    // Every write is on disk already; closing folds the journal back into the file.
    engine::SaveStore::CloseCurrent();
    exitCode = recordFailed ? 2 : !shown ? 1 : window.Finish() ? 0 : 1;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // A refusal (an unknown scene, a recording that cannot be written) is its one line, no summary.
    if (!unknownScene && !recordFailed) {
      std::fprintf(stderr, "%s\n",
                   fmt::format("vorrin-dash: {} frames, {:.2f} simulated seconds, {:.2f} wall seconds",
                               frames, simulatedSeconds, wall)
                       .c_str());
      if (options.stats) std::fprintf(stderr, "vorrin-dash: %s\n", stats.Summary().c_str());
    }
  }
  engine::Trace::Close();
  engine::Log::RemoveSink(&console);
  return unknownScene || (script && script->Failed()) ? 2 : exitCode;
}

int ListNotifications(const CommandLine& options) {
  engine::ConsoleLogSink console;  // a damaged row is reported on the error channel
  engine::Log::AddSink(&console);
  // Only reads: neither the data folder nor the database is created for a listing.
  auto folder = options.dataDir ? *options.dataDir : engine::Application::DefaultPersistentDataPath();
  auto file = folder / "save.sqlite";
  std::string error;
  auto pending = engine::NotificationStore::Read(file, &error);
  engine::Log::RemoveSink(&console);
  if (!error.empty()) {
    std::fprintf(stderr, "vorrin-dash: %s: cannot read the notifications: %s\n", file.c_str(), error.c_str());
    return 1;
  }
  auto now = std::chrono::time_point_cast<std::chrono::seconds>(engine::NotificationClock::now());
  std::fputs(engine::FormatPendingList(std::move(pending), now).c_str(), stdout);
  return 0;
}

}  // namespace app
