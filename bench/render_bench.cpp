// One frame of a 200-object scene with a sun, four point lights and 500 particles at 720 x 1280,
// drawn by the OpenGL device on this machine's software rasteriser (offscreen video driver),
// timed to the GPU's finish. Beside it: the same frame on the null device (what headless runs
// pay) and an empty frame on OpenGL (the fixed cost: clear, sky and present); and dynamic
// batching on its own, moving and unchanged parts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/batching.h"
#include "engine/render/camera.h"
#include "engine/render/gl_render_device.h"
#include "engine/render/gl_window.h"
#include "engine/render/light.h"
#include "engine/render/null_render_device.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/transform.h"

namespace {

struct Scene {
  engine::SimulatedClock clock;
  std::unique_ptr<engine::GlWindow> window;
  std::unique_ptr<engine::Engine> engine;
  engine::GlRenderDevice* gl = nullptr;

  Scene(bool useGl, bool populated) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::unique_ptr<engine::RenderDevice> device;
    if (useGl) {
      engine::GlWindow::Options o;
      o.offscreen = true;
      window = engine::GlWindow::Open(o, nullptr);
      auto made = std::make_unique<engine::GlRenderDevice>(*window);
      gl = made.get();
      device = std::move(made);
    } else {
      device = std::make_unique<engine::NullRenderDevice>();
    }
    engine = std::make_unique<engine::Engine>(clock);
    engine::Input::SetScreenSize(device->ScreenSize());
    engine->AddSystem(std::make_unique<engine::RenderSystem>(std::move(device)));
    engine->RegisterScene("Bench", 0, [populated](engine::Scene) {
      if (populated)
        Populate();
      else
        Camera();
    });
    engine->Boot();
    for (int i = 0; i < 60; ++i) Frame();  // shaders compiled, particles at their steady count
  }
  ~Scene() {
    engine.reset();
    window.reset();
  }

  void Frame() {
    clock.Advance(1.0 / 60.0);
    engine->Frame();
    if (gl) gl->Finish();
  }

  static void Camera() {
    auto* cam = engine::SceneObject::Create("Camera");
    cam->GetTransform().SetPosition({0, 6, -12});
    cam->GetTransform().LookAt({0, 0, 20});
    cam->AddComponent<engine::Camera>();
  }

  static void Populate() {
    Camera();
    auto box = engine::Primitives::Box();
    for (int i = 0; i < 200; ++i) {
      auto* o = engine::SceneObject::Create("Box");
      o->GetTransform().SetPosition(
          {static_cast<float>(i % 10) * 1.5f - 7.f, 0.5f, static_cast<float>(i / 10) * 2.f});
      o->AddComponent<engine::MeshFilter>()->mesh = box;
      auto m = std::make_shared<engine::Material>();
      m->SetBaseColor({0.3f + 0.003f * static_cast<float>(i), 0.6f, 0.8f, i % 20 == 0 ? 0.5f : 1.f});
      o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(m);
    }
    engine::SceneObject::Create("Sun")->AddComponent<engine::Light>();
    for (int i = 0; i < 4; ++i) {
      auto* l = engine::SceneObject::Create("Lamp");
      l->GetTransform().SetPosition({static_cast<float>(i) * 4.f - 6.f, 2.f, static_cast<float>(i) * 8.f});
      l->AddComponent<engine::Light>()->type = engine::Light::Type::Point;
    }
    for (int i = 0; i < 5; ++i) {
      auto* o = engine::SceneObject::Create("Sparks");
      o->GetTransform().SetPosition({static_cast<float>(i) * 3.f - 6.f, 1.f, 10.f});
      auto* ps = o->AddComponent<engine::ParticleSystem>();
      ps->rateOverTime = 100.f;  // 100 alive per effect at a 1 s lifetime: 500 in all
      ps->startLifetime = 1.f;
    }
  }
};

void BM_Frame200ObjectsOpenGl(benchmark::State& state) {
  Scene scene(true, true);
  for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_Frame200ObjectsOpenGl)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_Frame200ObjectsNullDevice(benchmark::State& state) {
  Scene scene(false, true);
  for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_Frame200ObjectsNullDevice)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_FrameEmptyOpenGl(benchmark::State& state) {
  Scene scene(true, false);
  for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_FrameEmptyOpenGl)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Dynamic batching's own cost for one view of 240 small moving parts in 12 looks (the figures of a
// busy level): with the parts moved since the last call every run is baked again (what every
// frame and every camera paid before baked meshes were kept); unchanged, the kept meshes are
// drawn as they are (a second camera, a frame in which the figures stood still).
void DynamicBatching(benchmark::State& state, bool moving) {
  auto box = engine::Primitives::Box();
  std::vector<std::shared_ptr<engine::Material>> looks;
  for (int i = 0; i < 12; ++i) {
    looks.push_back(std::make_shared<engine::Material>());
    looks.back()->SetBaseColor({0.1f + 0.07f * static_cast<float>(i), 0.5f, 0.5f, 1});
  }
  std::vector<engine::DrawItem> parts;
  for (int i = 0; i < 240; ++i) {
    engine::DrawItem item;
    item.mesh = box.get();
    item.material = looks[static_cast<std::size_t>(i % 12)].get();
    item.model = glm::translate(glm::mat4(1.f),
                                glm::vec3(static_cast<float>(i % 16), 0.f, static_cast<float>(i / 16)));
    parts.push_back(item);
  }
  engine::Batcher batcher;
  std::vector<engine::DrawItem> opaque;
  const std::vector<engine::Renderer*> none;
  float turn = 0.f;
  for (auto _ : state) {
    batcher.Update(none);  // a new frame
    if (moving) {
      turn += 0.01f;
      for (auto& item : parts) item.model = glm::rotate(item.model, turn, glm::vec3(0, 1, 0));
    }
    opaque = parts;
    batcher.BatchDynamic(opaque);
    benchmark::DoNotOptimize(opaque.data());
  }
  state.counters["bakes_per_frame"] = benchmark::Counter(static_cast<double>(batcher.DynamicBakes()) /
                                                         static_cast<double>(state.iterations()));
}
BENCHMARK_CAPTURE(DynamicBatching, Moving, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DynamicBatching, Unchanged, false)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
