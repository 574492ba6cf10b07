// Start-up: a headless run from boot to the lobby (no sound device, so no clip is made), and what
// making every registered clip costs once (a run with a sound device pays it on the audio
// system's worker thread, off the main thread).
#include <filesystem>

#include <benchmark/benchmark.h>

#include "app/startup.h"
#include "content/audio/music_tracks.h"
#include "content/audio/sound_clips.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "engine/platform/application/application.h"
#include "engine/save/save_store.h"
#include "game/flow/ko_game_controller.h"

namespace {

void StartUpToTheLobby(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / "vorrin-bench-startup";
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(data);
    engine::Application::SetPersistentDataPath(data);
    state.ResumeTiming();
    {
      engine::SimulatedClock clock;
      engine::Engine engine{clock};
      engine.AddSystem(std::make_unique<engine::AudioSystem>(false));  // as a headless run has
      app::RegisterStartup(engine);
      engine.Boot();
      frames = 0;
      while (!(KoGameController::HasInstance() &&
               KoGameController::Instance()->CurrentState() == GameControllerState::Lobby) &&
             frames < 5000) {
        clock.Advance(1.0 / 60.0);
        engine.Frame();
        ++frames;
      }
      if (frames >= 5000) state.SkipWithError("the lobby never came");
      engine.Shutdown();
    }
    engine::SaveStore::CloseCurrent();
  }
  state.counters["frames"] = static_cast<double>(frames);
  std::filesystem::remove_all(data);
}
BENCHMARK(StartUpToTheLobby)->Unit(benchmark::kMillisecond);

void MakingEveryClip(benchmark::State& state) {
  double seconds = 0;
  for (auto _ : state) {
    content::RegisterSoundClips();  // fresh, unmade clips
    content::RegisterMusicTracks();
    seconds = 0;
    for (const auto& clip : engine::AudioClip::All()) {
      benchmark::DoNotOptimize(clip->Samples().data());
      seconds += clip->Length();
    }
  }
  state.counters["audio_seconds"] = seconds;
}
BENCHMARK(MakingEveryClip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
