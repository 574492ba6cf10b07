// The render phase of a real level frame at 720 x 1280 on this machine's software rasteriser
// (SDL's offscreen driver, Mesa's llvmpipe), timed to the GPU's finish, for each shadow quality
// side by side. The bot plays the second level (the first with no tutorial stops) for three seconds of game
// time (the hero running, skeletons, barriers and props in view), then the same frame is drawn again and
// again.
//
//   ./scripts/bench level_render
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/startup.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/platform/application/application.h"
#include "engine/platform/desktop/desktop_ad_network.h"
#include "engine/render/camera.h"
#include "engine/render/gl_render_device.h"
#include "engine/render/gl_window.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/save/save_store.h"
#include "game/bot/autoplay_bot.h"
#include "game/flow/ko_game_controller.h"

namespace {

void Run(benchmark::State& state, engine::ShadowQuality quality, int mapSize = 1024) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const auto data = std::filesystem::temp_directory_path() / "vorrin-bench-level-render";
  std::filesystem::remove_all(data);
  engine::Application::SetPersistentDataPath(data);
  engine::DesktopAdNetwork::SetRunMode(engine::AdMode::Instant);
  {
    engine::GlWindow::Options options;
    options.width = 720;
    options.height = 1280;
    options.offscreen = true;
    std::unique_ptr<engine::GlWindow> window = engine::GlWindow::Open(options, nullptr);
    if (!window) {
      state.SkipWithError("no OpenGL context");
      return;
    }
    engine::SimulatedClock clock;
    auto engine = std::make_unique<engine::Engine>(clock);
    auto device = std::make_unique<engine::GlRenderDevice>(*window);
    engine::GlRenderDevice* gl = device.get();
    engine::Input::SetScreenSize(device->ScreenSize());
    auto system = std::make_unique<engine::RenderSystem>(std::move(device));
    engine::RenderSystem* render = system.get();
    engine->AddSystem(std::move(system));
    app::RegisterStartup(*engine);
    engine::SaveStore::Current().SetInt("CurrentLevel", 1);  // the second level: no tutorial stops
    engine->Boot();
    bot::AutoplayBot bot{0};
    bot.report = [](const std::string&) {};
    auto frame = [&] {
      clock.Advance(1.0 / 60.0);
      bot.BeforeFrame();
      engine->Frame();
    };
    auto playing = [] {
      KoGameController* game = KoGameController::Existing();
      return game && game->CurrentState() == GameControllerState::PlayLevel;
    };
    for (int i = 0; i < 3000 && !playing(); ++i) frame();
    for (int i = 0; i < 180 && playing(); ++i) frame();  // three seconds into the run
    if (!playing()) state.SkipWithError("the bot is not playing a level");
    engine::RenderSettings::Current().shadows = quality;
    engine::RenderSettings::Current().shadowMapSize = mapSize;
    for (int i = 0; i < 5; ++i) render->Render();  // the shadow map made, shaders warm
    gl->Finish();
    std::vector<double> millis;
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      render->Render();
      gl->Finish();
      millis.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(millis.begin(), millis.end());
    state.counters["median_ms"] = millis.empty() ? 0.0 : millis[millis.size() / 2];
    state.counters["drawn_items"] = render->DrawnItems();
    int cameras = 0;
    for (const engine::Camera* c : engine::RenderWorld::Cameras()) cameras += c->IsActiveAndEnabled() ? 1 : 0;
    state.counters["cameras"] = cameras;
    engine->Shutdown();
    engine.reset();
    window.reset();
  }
  engine::RenderSettings::Reset();
  engine::SaveStore::CloseCurrent();
  engine::DesktopAdNetwork::SetRunMode(engine::AdMode::Normal);
  std::filesystem::remove_all(data);
}

void LevelFrameShadowsOff(benchmark::State& state) {
  Run(state, engine::ShadowQuality::Off);
}
void LevelFrameBlobShadows(benchmark::State& state) {
  Run(state, engine::ShadowQuality::Blob);
}
void LevelFrameShadowMap(benchmark::State& state) {
  Run(state, engine::ShadowQuality::Map);
}
void LevelFrameShadowMap2048(benchmark::State& state) {
  Run(state, engine::ShadowQuality::Map, 2048);
}
BENCHMARK(LevelFrameShadowsOff)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelFrameBlobShadows)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelFrameShadowMap)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelFrameShadowMap2048)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
