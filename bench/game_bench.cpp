// The frame a player gets: the engine a run builds (app::InstallGame, the same function the
// program uses), the bot playing every shipped level, and the lobby and the shop idling.
//
//   ./scripts/bench game                      every row
//   ./scripts/bench game --benchmark_filter=GameFrame
//
// Rows and counters (times are wall times of the engine's frame; the bot's own input work before
// each frame is timed apart, as bot_p50_ms and bot_p99_ms, and left out of the frame figures):
//   GameFrame/<scene>    headless (null renderer, silent audio): p50_ms, p99_ms, max_ms,
//                        allocs_per_frame, quiet_allocs_per_frame (frames in which no object was
//                        made or destroyed), frames
//   RenderFrame/<scene>  drawn offscreen at 720 x 1280 on the software rasteriser, timed up to the
//                        GPU's finish: median_ms, p99_ms, draw_calls, triangles (medians), max_draw_calls
//   PeakMemory/headless  a fresh process, the bot playing 100 levels: rss_mb (peak resident),
//                        growth_mb_per_100_levels (resident growth from the 10th to the 100th level)
//                        and heap_growth_mb_per_100_levels (the allocator's bytes in use, the same)
//   PeakMemory/rendered  a fresh process, the busiest level drawn for 1,800 frames: rss_mb
//   Startup              a fresh process from its start to the lobby accepting a touch: own_ms, and
//                        apart: to_main_ms, boot_ms, frames_ms, frames and designed_wait_ms (the
//                        splash's designed waits, simulated time that costs no wall time here)
// The level rows come from the level catalogue (content/data/levels), so every shipped level is
// measured. The process rows run this program again (with --child) so that their figures are a
// new process's own.
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/host.h"
#include "app/window_host.h"
#include "content/levels/level_scenes.h"
#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/render/gl_render_device.h"
#include "engine/render/render_system.h"
#include "engine/resources/resources.h"
#include "engine/save/save_store.h"
#include "engine/scene/scene_object.h"
#include "game/bot/autoplay_bot.h"
#include "game/flow/ko_game_controller.h"
#include "support/allocation_count.h"

extern char** environ;

namespace {

// VORRIN_BENCH_ALLOC_BACKTRACES=N: the first N allocations made in quiet measured frames (no object
// made or destroyed) write their call stack to standard error (where those allocations come from).
int g_stacksLeft = 0;
// VORRIN_BENCH_FRAME_LOG=FILE: one line per measured frame (time, objects made or destroyed, bodies
// and touching pairs in the physics world), to see what the slowest frames have in common.
std::FILE* g_frameLog = nullptr;

using State = GameControllerState;

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

double MonotonicSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The shipped levels in play order, from the catalogue.
std::vector<std::string> LevelScenes() {
  std::vector<std::string> scenes;
  for (const content::LevelFileResult& r :
       content::ReadLevelFolder(engine::Resources::ContentRoot() / "levels"))
    if (r.level) scenes.push_back(r.scene);
  return scenes;
}

// The level with the most items: the busiest one.
std::string BusiestLevel() {
  std::string best;
  std::size_t most = 0;
  for (const content::LevelFileResult& r :
       content::ReadLevelFolder(engine::Resources::ContentRoot() / "levels")) {
    if (!r.level) continue;
    std::ifstream in(r.file);
    auto data = nlohmann::json::parse(in, nullptr, false);
    const std::size_t items = data.is_object() && data.contains("items") ? data["items"].size() : 0;
    if (best.empty() || items > most) {
      most = items;
      best = r.scene;
    }
  }
  return best;
}

State CurrentState() {
  KoGameController* game = KoGameController::Existing();
  return game ? game->CurrentState() : State::None;
}

bool InLevel(State s) {
  return s == State::PlayLevelWaitUserStart || s == State::PlayLevelWaitUserStartAfterRespawn ||
         s == State::PlayLevelWaitStartingAfterUserStart || s == State::PlayLevel ||
         s == State::PlayLevelPause || s == State::PlayLevelLose || s == State::PlayLevelWinStarting ||
         s == State::PlayLevelWin || s == State::PlayerLevelOnBoard || s == State::PlayerOffBoard;
}

// One run of the game, built as the program builds it, in a fresh data folder.
class GameRun {
 public:
  // `keepData`: the data folder of an earlier run is used and kept (a player's later start).
  GameRun(bool render, const std::string& level, bool keepData = false)
      : data_(DataFolder()), keepData_(keepData) {
    if (!keepData_) std::filesystem::remove_all(data_);
    options_.headless = true;
    options_.render = render;
    options_.dataDir = data_;
    app::ConfigureRun(options_);
    engine_ = std::make_unique<engine::Engine>(clock_);
    window_ = std::make_unique<app::WindowHost>(options_);
    ok_ = app::InstallGame(*engine_, *window_, options_);
    bot.report = [](const std::string&) {};
    if (!level.empty()) {
      const std::vector<std::string> scenes = content::LevelSceneNames();
      const auto at = std::find(scenes.begin(), scenes.end(), level);
      engine::SaveStore::Current().SetInt("CurrentLevel", static_cast<int>(at - scenes.begin()));
    }
    if (ok_) engine_->Boot();
  }
  ~GameRun() {
    window_.reset();  // shuts the engine down while the window still exists
    engine_.reset();
    engine::SaveStore::CloseCurrent();
    if (!keepData_) std::filesystem::remove_all(data_);
  }

  static std::filesystem::path DataFolder() {
    return std::filesystem::temp_directory_path() / "vorrin-bench-game";
  }
  bool Ok() const { return ok_; }
  engine::Engine& Engine() { return *engine_; }
  void AdvanceClock() { clock_.Advance(1.0 / 60.0); }
  void Step(bool withBot) {
    AdvanceClock();
    if (withBot) bot.BeforeFrame();
    engine_->Frame();
  }
  // Frames (the bot playing or not) until `done`; false when it does not come in `limit` frames.
  template <class Done>
  bool RunUntil(bool withBot, int limit, Done done) {
    for (int i = 0; i < limit && !done(); ++i) Step(withBot);
    return done();
  }
  void Finish() {
    if (auto* gl = dynamic_cast<engine::GlRenderDevice*>(&engine::RenderSystem::Current()->Device()))
      gl->Finish();
  }

  bot::AutoplayBot bot{0};

 private:
  std::filesystem::path data_;
  bool keepData_ = false;
  app::CommandLine options_;
  engine::SimulatedClock clock_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<app::WindowHost> window_;
  bool ok_ = false;
};

double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

struct Measured {
  std::vector<double> frameMs, botMs, drawCalls, triangles;
  long allocations = 0, quietAllocations = 0, quietFrames = 0;

  void Report(benchmark::State& state, bool render) const {
    if (render) {
      state.counters["median_ms"] = Quantile(frameMs, 0.5);
      state.counters["p99_ms"] = Quantile(frameMs, 0.99);
      state.counters["draw_calls"] = Quantile(drawCalls, 0.5);
      state.counters["max_draw_calls"] =
          drawCalls.empty() ? 0 : *std::max_element(drawCalls.begin(), drawCalls.end());
      state.counters["triangles"] = Quantile(triangles, 0.5);
    } else {
      state.counters["p50_ms"] = Quantile(frameMs, 0.5);
      state.counters["p99_ms"] = Quantile(frameMs, 0.99);
      state.counters["max_ms"] = frameMs.empty() ? 0 : *std::max_element(frameMs.begin(), frameMs.end());
      const double frames = static_cast<double>(std::max<std::size_t>(frameMs.size(), 1));
      state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
      state.counters["quiet_allocs_per_frame"] =
          static_cast<double>(quietAllocations) / static_cast<double>(std::max<long>(quietFrames, 1));
    }
    if (!botMs.empty()) {
      state.counters["bot_p50_ms"] = Quantile(botMs, 0.5);
      state.counters["bot_p99_ms"] = Quantile(botMs, 0.99);
    }
    state.counters["frames"] = static_cast<double>(frameMs.size());
  }
};

// One measured frame: the bot's input work and the engine's frame timed apart.
void MeasureFrame(GameRun& run, bool withBot, bool render, Measured& m) {
  engine::Engine& engine = run.Engine();
  run.AdvanceClock();
  if (withBot) {
    const auto start = std::chrono::steady_clock::now();
    run.bot.BeforeFrame();
    m.botMs.push_back(Seconds(std::chrono::steady_clock::now() - start) * 1000.0);
  }
  const std::size_t objects = engine.ObjectCount();
  const testing_support::AllocationCount count;
  const auto start = std::chrono::steady_clock::now();
  if (g_stacksLeft > 0) testing_support::WatchAllocations(true);
  CALLGRIND_TOGGLE_COLLECT;  // scripts/profile collects the measured frames only
  engine.Frame();
  if (render) run.Finish();
  CALLGRIND_TOGGLE_COLLECT;
  testing_support::WatchAllocations(false);
  const auto end = std::chrono::steady_clock::now();
  const long made = count.Made();
  m.frameMs.push_back(Seconds(end - start) * 1000.0);
  m.allocations += made;
  const bool quiet = engine.ObjectCount() == objects;
  if (g_frameLog != nullptr) {
    const engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(engine);
    std::fprintf(g_frameLog, "%.4f %ld %zu %zu %zu %ld\n", m.frameMs.back(),
                 static_cast<long>(engine.ObjectCount()) - static_cast<long>(objects), engine.ObjectCount(),
                 physics.BodyCount(), physics.TouchingPairCount(), made);
  }
  if (quiet) {
    m.quietAllocations += made;
    ++m.quietFrames;
  }
  if (g_stacksLeft > 0) {
    if (quiet) g_stacksLeft -= testing_support::WriteAllocationStacks(g_stacksLeft);
    testing_support::DropAllocationStacks();
  }
  if (render) {
    const engine::DrawStats& s = engine::RenderSystem::Current()->LastFrameStats();
    m.drawCalls.push_back(s.drawCalls);
    m.triangles.push_back(static_cast<double>(s.triangles));
  }
}

// A level from its load to the moment the bot leaves it (won, or at most `maxFrames` frames).
void LevelFrames(benchmark::State& state, const std::string& scene, bool render, int maxFrames) {
  for (auto _ : state) {
    GameRun run(render, scene);
    if (!run.Ok()) {
      state.SkipWithError("the game could not be shown");
      return;
    }
    // Played from the lobby to the level's first frame.
    if (!run.RunUntil(true, 3000, [] { return InLevel(CurrentState()); })) {
      state.SkipWithError("the bot did not reach the level");
      return;
    }
    Measured m;
    m.frameMs.reserve(static_cast<std::size_t>(maxFrames));
    m.botMs.reserve(static_cast<std::size_t>(maxFrames));
    double total = 0;
    const int ended = run.bot.LevelsWon() + run.bot.LevelsLost();
    while (static_cast<int>(m.frameMs.size()) < maxFrames && InLevel(CurrentState()) &&
           run.bot.LevelsWon() + run.bot.LevelsLost() == ended) {
      MeasureFrame(run, true, render, m);
      total += m.frameMs.back() / 1000.0;
    }
    state.SetIterationTime(total);
    m.Report(state, render);
  }
}

// The lobby (or the shop opened from it) idling, no bot.
void MenuFrames(benchmark::State& state, bool shop, bool render, int frames) {
  for (auto _ : state) {
    GameRun run(render, "");
    if (!run.Ok() || !run.RunUntil(false, 3000, [] { return CurrentState() == State::Lobby; })) {
      state.SkipWithError("the game did not reach the lobby");
      return;
    }
    if (shop) KoGameController::Existing()->OpenShopUi();
    run.RunUntil(false, 120, [] { return false; });  // the screens settle
    Measured m;
    double total = 0;
    for (int i = 0; i < frames; ++i) {
      MeasureFrame(run, false, render, m);
      total += m.frameMs.back() / 1000.0;
    }
    state.SetIterationTime(total);
    m.Report(state, render);
  }
}

// ---- child processes

std::string SelfPath() {
  return std::filesystem::read_symlink("/proc/self/exe").string();
}

// Runs this program with --child ARGS and returns what it printed (one JSON object).
nlohmann::json RunChild(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> all{SelfPath(), "--child"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; !failed && (n = read(out[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  if (!failed) waitpid(pid, &status, 0);
  // The last line is the child's answer (the game may print lines of its own before it).
  const auto last = text.rfind('{');
  if (failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || last == std::string::npos) return {};
  return nlohmann::json::parse(text.substr(last), nullptr, false);
}

double StatusMegabytes(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::size_t length = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
      return std::strtod(line.c_str() + length + 1, nullptr) / 1024.0;  // the file gives kB
  return 0;
}

int ChildPeakMemory(bool render) {
  nlohmann::json result;
  if (render) {
    GameRun run(true, BusiestLevel());
    if (!run.Ok()) return 1;
    run.RunUntil(true, 1800, [] { return false; });
  } else {
    GameRun run(false, "");
    if (!run.Ok()) return 1;
    std::vector<double> rssAtLevel, heapAtLevel;  // resident and heap megabytes as each level ends
    int levels = 0;
    for (int frame = 0; frame < 400'000 && levels < 100; ++frame) {
      run.Step(true);
      const int ended = run.bot.LevelsWon() + run.bot.LevelsLost();
      if (ended != levels) {
        levels = ended;
        rssAtLevel.push_back(StatusMegabytes("VmRSS"));
        const struct mallinfo2 heap = mallinfo2();
        heapAtLevel.push_back(static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0));
      }
    }
    if (rssAtLevel.size() < 20) return 1;
    result["levels"] = levels;
    result["growth_mb_per_100_levels"] =
        (rssAtLevel.back() - rssAtLevel[9]) / static_cast<double>(rssAtLevel.size() - 10) * 100.0;
    result["heap_growth_mb_per_100_levels"] =
        (heapAtLevel.back() - heapAtLevel[9]) / static_cast<double>(heapAtLevel.size() - 10) * 100.0;
  }
  result["rss_mb"] = StatusMegabytes("VmHWM");
  std::printf("%s\n", result.dump().c_str());
  return 0;
}

int ChildStartup(double spawnedAt, bool keepData) {
  const double mainAt = MonotonicSeconds();
  nlohmann::json result;
  const auto bootStart = std::chrono::steady_clock::now();
  GameRun run(false, "", keepData);
  if (!run.Ok()) return 1;
  const auto booted = std::chrono::steady_clock::now();
  // The lobby accepts a touch once its Play button is on screen.
  auto ready = [] {
    engine::SceneObject* play = engine::FindObjectByName("LobbyPlayButton");
    return CurrentState() == State::Lobby && play != nullptr && play->ActiveInHierarchy();
  };
  int frames = 0;
  while (!ready() && frames < 3000) {
    run.Step(false);
    ++frames;
  }
  const double readyAt = MonotonicSeconds();
  timespec cpu{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
  if (!ready()) return 1;
  // The processor time of all of it (the dynamic loading too): own_ms less the waits.
  result["cpu_ms"] = (static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9) * 1000.0;
  result["own_ms"] = (readyAt - spawnedAt) * 1000.0;
  result["to_main_ms"] = (mainAt - spawnedAt) * 1000.0;
  result["boot_ms"] = Seconds(booted - bootStart) * 1000.0;
  result["frames_ms"] = Seconds(std::chrono::steady_clock::now() - booted) * 1000.0;
  result["frames"] = frames;
  result["designed_wait_ms"] = run.Engine().GetTime().unscaledTime * 1000.0;
  std::printf("%s\n", result.dump().c_str());
  return 0;
}

void PeakMemory(benchmark::State& state, bool render) {
  for (auto _ : state) {
    const nlohmann::json r = RunChild({"peak-memory", render ? "rendered" : "headless"});
    if (!r.is_object()) {
      state.SkipWithError("the measuring process failed");
      return;
    }
    for (const auto& [key, value] : r.items()) state.counters[key] = value.get<double>();
  }
}

// `again`: a later start, with the data folder (the save file) a first start left behind.
void Startup(benchmark::State& state, bool again) {
  std::vector<std::map<std::string, double>> runs;
  if (again && !RunChild({"startup", fmt::format("{:.9f}", MonotonicSeconds()), "keep"}).is_object()) {
    state.SkipWithError("the first start failed");
    return;
  }
  for (auto _ : state) {
    // The child measures against the time its start was asked for (the clock is the machine's).
    const nlohmann::json r =
        RunChild({"startup", fmt::format("{:.9f}", MonotonicSeconds()), again ? "keep" : "new"});
    if (!r.is_object()) {
      state.SkipWithError("the measuring process failed");
      return;
    }
    std::map<std::string, double> figures;
    for (const auto& [key, value] : r.items()) figures[key] = value.get<double>();
    runs.push_back(std::move(figures));
  }
  if (again) std::filesystem::remove_all(GameRun::DataFolder());
  // Medians over the repetitions.
  for (const auto& [key, unused] : runs.front()) {
    std::vector<double> values;
    for (const auto& run : runs) values.push_back(run.at(key));
    state.counters[key] = Quantile(values, 0.5);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
    const std::string what = argv[2];
    if (what == "peak-memory" && argc >= 4) return ChildPeakMemory(std::strcmp(argv[3], "rendered") == 0);
    if (what == "startup" && argc >= 4)
      return ChildStartup(std::strtod(argv[3], nullptr), argc >= 5 && std::strcmp(argv[4], "keep") == 0);
    if (what == "busiest-level") {
      std::printf("%s\n", BusiestLevel().c_str());
      return 0;
    }
    return 2;
  }
  if (const char* n = std::getenv("VORRIN_BENCH_ALLOC_BACKTRACES")) g_stacksLeft = std::atoi(n);
  if (const char* file = std::getenv("VORRIN_BENCH_FRAME_LOG")) g_frameLog = std::fopen(file, "w");
  // The process rows first: they spawn new processes, best before this one has a window.
  benchmark::RegisterBenchmark("Startup", Startup, false)->Iterations(5)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Startup/again", Startup, true)->Iterations(5)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("PeakMemory/headless", PeakMemory, false)
      ->Iterations(1)
      ->Unit(benchmark::kSecond);
  benchmark::RegisterBenchmark("PeakMemory/rendered", PeakMemory, true)
      ->Iterations(1)
      ->Unit(benchmark::kSecond);
  const std::vector<std::string> levels = LevelScenes();
  benchmark::RegisterBenchmark("GameFrame/Lobby", MenuFrames, false, false, 3000)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("GameFrame/Shop", MenuFrames, true, false, 3000)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  for (const std::string& scene : levels)
    benchmark::RegisterBenchmark(("GameFrame/" + scene).c_str(), LevelFrames, scene, false, 6000)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("RenderFrame/Lobby", MenuFrames, false, true, 300)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("RenderFrame/Shop", MenuFrames, true, true, 300)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  for (const std::string& scene : levels)
    benchmark::RegisterBenchmark(("RenderFrame/" + scene).c_str(), LevelFrames, scene, true, 900)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
