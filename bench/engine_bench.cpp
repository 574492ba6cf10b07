// The engine's frame costs, each beside a baseline measured in the same run:
//   ./build/release/bench/engine_bench

#include <cstdlib>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/startup.h"
#include "core/loading/vexa_loader.h"
#include "engine/engine.h"
#include "engine/platform/application/application.h"
#include "engine/save/save_store.h"
#include "engine/scene/scene_object.h"
#include "engine/task/task.h"
#include "engine/task/waits.h"
#include "support/allocation_count.h"

namespace {

class Updater : public engine::Component {
 protected:
  void OnUpdate() override { benchmark::DoNotOptimize(this); }
};

class Inert : public engine::Component {};

// A booted engine with one empty scene on a simulated clock.
struct BenchEngine {
  engine::SimulatedClock clock;
  engine::Engine engine{clock};
  BenchEngine() {
    engine.RegisterScene("Bench", 0, [](engine::Scene) {});
    engine.Boot();
  }
  void Frame() {
    clock.Advance(1.0 / 60.0);
    engine.Frame();
  }
};

void FrameWithUpdaters(benchmark::State& state) {
  BenchEngine b;
  for (int i = 0; i < state.range(0); ++i) engine::SceneObject::Create("u")->AddComponent<Updater>();
  b.Frame();  // first frames run the first-frame handlers
  b.Frame();
  for (auto _ : state) b.Frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameWithUpdaters)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Baseline: the same number of virtual calls in a plain loop.
void PlainVirtualCalls(benchmark::State& state) {
  struct Base {
    virtual ~Base() = default;
    virtual void Tick() { benchmark::DoNotOptimize(this); }
  };
  std::vector<std::unique_ptr<Base>> items;
  for (int i = 0; i < state.range(0); ++i) items.push_back(std::make_unique<Base>());
  for (auto _ : state)
    for (auto& item : items) item->Tick();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PlainVirtualCalls)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Objects without per-frame handlers cost nothing per frame.
void FrameWithInertObjects(benchmark::State& state) {
  BenchEngine b;
  for (int i = 0; i < state.range(0); ++i) engine::SceneObject::Create("i")->AddComponent<Inert>();
  b.Frame();
  b.Frame();
  for (auto _ : state) b.Frame();
}
BENCHMARK(FrameWithInertObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

engine::Task<void> LongWait() {
  co_await engine::Delay(1e9);
}

void FrameWithPendingDelays(benchmark::State& state) {
  BenchEngine b;
  for (int i = 0; i < state.range(0); ++i) LongWait().Forget();
  b.Frame();
  for (auto _ : state) b.Frame();
}
BENCHMARK(FrameWithPendingDelays)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Baseline for both: a frame of an empty engine.
void EmptyFrame(benchmark::State& state) {
  BenchEngine b;
  b.Frame();
  for (auto _ : state) b.Frame();
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);

void CreateAndDestroyObjects(benchmark::State& state) {
  BenchEngine b;
  std::vector<engine::SceneObject*> made;
  made.reserve(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i) made.push_back(engine::SceneObject::Create("o"));
    for (auto* o : made) engine::Destroy(o);
    b.Frame();
    made.clear();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(CreateAndDestroyObjects)->Arg(10000)->Unit(benchmark::kMillisecond);

// Baseline: allocating and freeing the same number of two shared objects each.
void PlainSharedAllocations(benchmark::State& state) {
  struct Node {
    std::string name = "o";
    std::vector<std::shared_ptr<int>> parts;
  };
  std::vector<std::shared_ptr<Node>> made;
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i) {
      made.push_back(std::make_shared<Node>());
      made.back()->parts.push_back(std::make_shared<int>(0));
    }
    made.clear();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PlainSharedAllocations)->Arg(10000)->Unit(benchmark::kMillisecond);

// An idle frame (updaters, inert objects and pending waits, none due) allocates nothing.
void IdleFrameAllocations(benchmark::State& state) {
  BenchEngine b;
  for (int i = 0; i < 1000; ++i) engine::SceneObject::Create("u")->AddComponent<Updater>();
  for (int i = 0; i < 1000; ++i) LongWait().Forget();
  for (int i = 0; i < 5; ++i) b.Frame();
  long before = testing_support::AllocationsSoFar();
  std::int64_t frames = 0;
  for (auto _ : state) {
    b.Frame();
    ++frames;
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(testing_support::AllocationsSoFar() - before) /
      static_cast<double>(std::max<std::int64_t>(frames, 1));
}
BENCHMARK(IdleFrameAllocations)->Unit(benchmark::kMicrosecond);

// A frame of the whole program once start-up is over (framework, services, the stand-in game scene
// with its demo track), headless; beside EmptyFrame above.
void BootedGameFrame(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / "vorrin-bench-game";
  std::filesystem::remove_all(data);
  engine::Application::SetPersistentDataPath(data);
  {
    engine::SimulatedClock clock;
    engine::Engine engine{clock};
    app::RegisterStartup(engine);
    engine.Boot();
    auto frame = [&] {
      clock.Advance(1.0 / 60.0);
      engine.Frame();
    };
    for (int i = 0; i < 400; ++i) frame();  // past the splash and the loader
    if (engine::FindFirstObjectOfType<VexaLoader>() != nullptr)
      state.SkipWithError("start-up did not finish");
    long before = testing_support::AllocationsSoFar();
    std::int64_t frames = 0;
    for (auto _ : state) {
      frame();
      ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(testing_support::AllocationsSoFar() - before) /
        static_cast<double>(std::max<std::int64_t>(frames, 1));
    engine.Shutdown();
  }
  engine::SaveStore::CloseCurrent();
  std::filesystem::remove_all(data);
}
BENCHMARK(BootedGameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
