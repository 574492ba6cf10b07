// Breaking meshes into fragments, all at once (no frame budget), with the default settings:
//   ./scripts/bench scatter
// Beside it, the same number of fragment objects made from ready meshes: the part of the cost
// that is the engine's (objects, renderers, colliders joining the physics world), not the scatter's.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/application/random.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "game/gameplay/scatter/scatter.h"
#include "support/allocation_count.h"

namespace {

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

// A flat sheet of `cellsX` x `cellsZ` squares (two triangles each, shared corners) small enough that
// a fragment of the default settings fills its triangle quota (total / 50) before its area
// reaches 0.4: 50 fragments a mesh.
std::shared_ptr<engine::Mesh> Sheet(int cellsX, int cellsZ, float cell) {
  auto mesh = std::make_shared<engine::Mesh>("Sheet");
  std::vector<glm::vec3> positions;
  std::vector<glm::vec2> uv;
  for (int z = 0; z <= cellsZ; ++z)
    for (int x = 0; x <= cellsX; ++x) {
      positions.emplace_back(static_cast<float>(x) * cell, 0.f, static_cast<float>(z) * cell);
      uv.emplace_back(static_cast<float>(x) / static_cast<float>(cellsX),
                      static_cast<float>(z) / static_cast<float>(cellsZ));
    }
  std::vector<std::uint32_t> indices;
  auto at = [cellsX](int x, int z) { return static_cast<std::uint32_t>(z * (cellsX + 1) + x); };
  for (int z = 0; z < cellsZ; ++z)
    for (int x = 0; x < cellsX; ++x)
      indices.insert(indices.end(),
                     {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1), at(x + 1, z)});
  mesh->SetVertices(std::move(positions));
  mesh->SetUv(std::move(uv));
  mesh->SetTriangles(std::move(indices), 0);
  mesh->RecalculateNormals();
  mesh->RecalculateTangents();
  return mesh;
}

std::shared_ptr<engine::Mesh> SheetOf(int triangles) {
  return triangles <= 5000 ? Sheet(50, 50, 0.08f) : Sheet(250, 100, 0.025f);
}

engine::SceneObject* Source(const std::shared_ptr<engine::Mesh>& mesh,
                            const std::shared_ptr<engine::Material>& paint) {
  auto* o = engine::SceneObject::Create("Source");
  o->AddComponent<engine::MeshFilter>()->mesh = mesh;
  o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(paint);
  return o;
}

void DestroyFragments() {
  for (auto* f : engine::FindObjectsOfType<engine::MeshFilter>())
    if (f->GetSceneObject().Name().rfind(KrellScatter::Scatter::FragmentNamePrefix, 0) == 0)
      engine::Destroy(&f->GetSceneObject());
}

void ScatterMesh(benchmark::State& state) {
  BenchEngine b;
  auto mesh = SheetOf(static_cast<int>(state.range(0)));
  auto paint = std::make_shared<engine::Material>("Paint");
  long allocations = 0, fragments = 0, triangles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::SceneObject* source = Source(mesh, paint);
    engine::Random::InitState(1);
    KrellScatter::ScatterCommands commands = KrellScatter::ScatterCommands::From(*source);
    long before = testing_support::AllocationsSoFar();
    state.ResumeTiming();

    KrellScatter::Scatter::Stats stats = KrellScatter::Scatter::Run(std::move(commands));

    state.PauseTiming();
    allocations += testing_support::AllocationsSoFar() - before;
    fragments += stats.NewGameObjects;
    triangles += stats.SourceTriangles;
    DestroyFragments();
    b.Frame();  // removes the fragments and the source
    state.ResumeTiming();
  }
  state.counters["source_triangles_per_second"] =
      benchmark::Counter(static_cast<double>(triangles), benchmark::Counter::kIsRate);
  state.counters["fragments"] = static_cast<double>(fragments) / static_cast<double>(state.iterations());
  state.counters["allocations_per_fragment"] =
      static_cast<double>(allocations) / static_cast<double>(std::max(fragments, 1L));
}
BENCHMARK(ScatterMesh)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Baseline: 50 fragment objects (renderer, filter with a ready mesh, box collider) made and
// placed as a scatter makes them.
void MakeFragmentObjects(benchmark::State& state) {
  BenchEngine b;
  auto paint = std::make_shared<engine::Material>("Paint");
  std::vector<std::shared_ptr<engine::Mesh>> meshes;
  for (int i = 0; i < 50; ++i) meshes.push_back(Sheet(10, 10, 0.08f));
  long allocations = 0, objects = 0;
  for (auto _ : state) {
    long before = testing_support::AllocationsSoFar();
    for (int i = 0; i < 50; ++i) {
      auto* o = engine::SceneObject::Create("Krell_" + std::to_string(i + 1));
      o->GetTransform().SetPosition(glm::vec3(0.f));
      o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(paint);
      o->AddComponent<engine::MeshFilter>()->mesh = meshes[static_cast<std::size_t>(i)];
      o->AddComponent<engine::BoxCollider>()->FitToBounds(meshes[static_cast<std::size_t>(i)]->GetBounds());
    }
    state.PauseTiming();
    allocations += testing_support::AllocationsSoFar() - before;
    objects += 50;
    DestroyFragments();
    b.Frame();
    state.ResumeTiming();
  }
  state.counters["allocations_per_fragment"] =
      static_cast<double>(allocations) / static_cast<double>(objects);
}
BENCHMARK(MakeFragmentObjects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
