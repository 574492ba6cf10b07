// Frames of a level with the bot playing: the cost of a frame's logic and physics (no rendering)
// and its allocations, beside a frame of the same game idling in the lobby.
//
//   ./scripts/bench gameplay
//
// Counters: p50_us and p99_us of a frame (the game's frame; the bot's input work before it is not
// counted), allocations_per_frame over the run, and
// allocations_per_quiet_frame over the frames in which no object was made or destroyed.
// The replaced global new and delete below pair malloc with free; the compiler cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "app/startup.h"
#include "content/levels/level_scenes.h"
#include "engine/engine.h"
#include "engine/platform/application.h"
#include "engine/platform/desktop_ad_network.h"
#include "engine/resources/resources.h"
#include "engine/save/save_store.h"
#include "game/bot/autoplay_bot.h"
#include "game/flow/ko_game_controller.h"

namespace {

std::atomic<long> g_allocations{0};

// The level file with the most items: the busiest level to run.
int LargestLevelIndex() {
  const std::vector<std::string> scenes = content::LevelSceneNames();
  int best = 0;
  std::size_t most = 0;
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    const std::string number = scenes[i].substr(scenes[i].size() - 2);
    std::ifstream in(engine::Resources::ContentRoot() / "levels" / (number + ".json"));
    auto data = nlohmann::json::parse(in, nullptr, false);
    const std::size_t items = data.is_object() && data.contains("items") ? data["items"].size() : 0;
    if (items > most) {
      most = items;
      best = static_cast<int>(i);
    }
  }
  return best;
}

struct Game {
  engine::SimulatedClock clock;
  std::unique_ptr<engine::Engine> engine;
  bot::AutoplayBot bot{0};
  void Frame() {
    clock.Advance(1.0 / 60.0);
    bot.BeforeFrame();
    engine->Frame();
  }
  GameControllerState State() const {
    KoGameController* game = KoGameController::Existing();
    return game ? game->CurrentState() : GameControllerState::None;
  }
};

void Run(benchmark::State& state, bool play) {
  const auto data = std::filesystem::temp_directory_path() / "vorrin-bench-gameplay";
  std::filesystem::remove_all(data);
  engine::Application::SetPersistentDataPath(data);
  engine::DesktopAdNetwork::SetRunMode(engine::AdMode::Instant);
  {
    Game game;
    game.bot.report = [](const std::string&) {};
    game.engine = std::make_unique<engine::Engine>(game.clock);
    app::RegisterStartup(*game.engine);
    engine::SaveStore::Current().SetInt("CurrentLevel", LargestLevelIndex());
    game.engine->Boot();
    // Into the level's play (or, for the baseline, the lobby).
    const GameControllerState wanted = play ? GameControllerState::PlayLevel : GameControllerState::Lobby;
    for (int i = 0; i < 3000 && game.State() != wanted; ++i) {
      if (play)
        game.Frame();
      else {
        game.clock.Advance(1.0 / 60.0);
        game.engine->Frame();
      }
    }
    if (game.State() != wanted) state.SkipWithError("the game did not reach the wanted state");
    std::vector<double> micros;
    long allocations = 0, quietAllocations = 0, quietFrames = 0;
    for (auto _ : state) {
      // The bot's own work (the player's) is left out: only the game's frame is measured.
      game.clock.Advance(1.0 / 60.0);
      if (play) game.bot.BeforeFrame();
      const std::size_t objects = game.engine->ObjectCount();
      const long before = g_allocations.load(std::memory_order_relaxed);
      const auto start = std::chrono::steady_clock::now();
      game.engine->Frame();
      const auto end = std::chrono::steady_clock::now();
      const long made = g_allocations.load(std::memory_order_relaxed) - before;
      micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
      allocations += made;
      if (game.engine->ObjectCount() == objects) {
        quietAllocations += made;
        ++quietFrames;
      }
      // A level lasts about 25 s: start it again when it is over, so every frame measured is play.
      if (play && game.State() != GameControllerState::PlayLevel) {
        state.PauseTiming();
        for (int i = 0; i < 3000 && game.State() != GameControllerState::PlayLevel; ++i) game.Frame();
        state.ResumeTiming();
      }
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros.empty() ? 0.0 : micros[static_cast<std::size_t>(q * (micros.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<std::size_t>(micros.size(), 1));
    state.counters["allocations_per_quiet_frame"] =
        static_cast<double>(quietAllocations) / static_cast<double>(std::max<long>(quietFrames, 1));
    game.engine->Shutdown();
  }
  engine::SaveStore::CloseCurrent();
  engine::DesktopAdNetwork::SetRunMode(engine::AdMode::Normal);
  std::filesystem::remove_all(data);
}

// Baseline: the same game idling in the lobby.
void LobbyFrame(benchmark::State& state) { Run(state, false); }
BENCHMARK(LobbyFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The busiest level, the bot playing it again and again.
void LargestLevelFrameWithBot(benchmark::State& state) { Run(state, true); }
BENCHMARK(LargestLevelFrameWithBot)->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
