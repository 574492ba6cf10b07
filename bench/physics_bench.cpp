// One physics step of a level: loose boxes falling onto the ground among the static colliders of a
// long track, through our world beside Bullet's own step of the same scene, in the same run:
//   cmake --preset release && cmake --build --preset release --target physics_bench
//   ./build/release/bench/physics_bench
// Both sides restart the scene every kStepsPerDrop steps (untimed), so each figure is the mean over
// the boxes' fall, landing and settling.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace {

constexpr int kStepsPerDrop = 150;  // three seconds of game time
constexpr int kTrackBoxes = 300;
constexpr float kStep = 0.02f;

// The scene, as positions and sizes in metres, shared by both sides.
struct Piece {
  glm::vec3 position;
  glm::vec3 size;
};
Piece Ground() {
  return {{0, -0.5f, 450}, {40, 1, 1000}};
}
Piece TrackBox(int i) {
  return {{i % 2 ? 2.f : -2.f, 0.5f, 3.f * i}, {1.5f, 1, 0.5f}};
}
Piece LooseBox(int i) {
  // Rows of 20 across, 25 deep, stacked in layers, 0.5 m boxes 0.8 m apart, from 1 m up.
  return {{-7.6f + 0.8f * (i % 20), 1 + 0.8f * (i / 500), 0.8f * ((i / 20) % 25)}, glm::vec3(0.5f)};
}

// ---------------------------------------------------------------- ours

struct OurScene {
  engine::SimulatedClock clock;
  std::unique_ptr<engine::Engine> engine;
  engine::PhysicsWorld* world = nullptr;

  explicit OurScene(int looseBoxes) {
    engine = std::make_unique<engine::Engine>(clock);
    engine->RegisterScene("Bench", 0, [](engine::Scene) {});
    engine->Boot();
    auto add = [](const Piece& p, bool dynamic) {
      auto* o = engine::SceneObject::Create("piece");
      o->GetTransform().SetPosition(p.position);
      o->AddComponent<engine::BoxCollider>()->SetSize(p.size);
      if (dynamic) o->AddComponent<engine::RigidBody>();
    };
    add(Ground(), false);
    for (int i = 0; i < kTrackBoxes; ++i) add(TrackBox(i), false);
    for (int i = 0; i < looseBoxes; ++i) add(LooseBox(i), true);
    world = engine->GetSystem<engine::PhysicsWorld>();
  }
  void Step() { world->PhysicsStep(kStep); }
  btDispatcher& Dispatcher() { return *world->Bullet().getDispatcher(); }
};

// ---------------------------------------------------------------- Bullet alone

// The same scene built straight on Bullet with the settings our world uses.
struct RawScene {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  explicit RawScene(int looseBoxes) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_numIterations = 10;
    world.setForceUpdateAllAabbs(false);
    auto shape = [&](const Piece& p) {
      shapes.push_back(std::make_unique<btBoxShape>(btVector3(p.size.x, p.size.y, p.size.z) * 0.5f));
      return shapes.back().get();
    };
    auto addStatic = [&](const Piece& p) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shape(p));
      o->setWorldTransform(
          btTransform(btQuaternion::getIdentity(), btVector3(p.position.x, p.position.y, p.position.z)));
      o->setFriction(0.6f);
      o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
      o->setActivationState(ISLAND_SLEEPING);
      world.addCollisionObject(o.get(), 2, 1 | 4);
      statics.push_back(std::move(o));
    };
    addStatic(Ground());
    for (int i = 0; i < kTrackBoxes; ++i) addStatic(TrackBox(i));
    for (int i = 0; i < looseBoxes; ++i) {
      Piece p = LooseBox(i);
      btCollisionShape* s = shape(p);
      btVector3 inertia;
      s->calculateLocalInertia(1, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, s, inertia);
      info.m_friction = 0.6f;
      auto body = std::make_unique<btRigidBody>(info);
      body->setWorldTransform(
          btTransform(btQuaternion::getIdentity(), btVector3(p.position.x, p.position.y, p.position.z)));
      body->setDamping(0, 1 - std::exp(-0.05f));
      world.addRigidBody(body.get(), 1, 1 | 2 | 4);
      bodies.push_back(std::move(body));
    }
  }
  ~RawScene() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& o : statics) world.removeCollisionObject(o.get());
  }
  void Step() { world.stepSimulation(kStep, 0); }
  btDispatcher& Dispatcher() { return dispatcher; }
};

template <class Scene>
void PhysicsStep(benchmark::State& state) {
  const int looseBoxes = static_cast<int>(state.range(0));
  auto scene = std::make_unique<Scene>(looseBoxes);
  int steps = 0;
  for (auto _ : state) {
    if (steps == kStepsPerDrop) {
      state.PauseTiming();
      scene.reset();
      scene = std::make_unique<Scene>(looseBoxes);
      steps = 0;
      state.ResumeTiming();
    }
    scene->Step();
    ++steps;
  }
  // Shows that both sides simulate the same thing: contact manifolds two seconds into a drop.
  scene.reset();
  scene = std::make_unique<Scene>(looseBoxes);
  for (int i = 0; i < 100; ++i) scene->Step();
  state.counters["manifolds@2s"] = scene->Dispatcher().getNumManifolds();
}

void OurStep(benchmark::State& state) {
  PhysicsStep<OurScene>(state);
}
void BulletRawStep(benchmark::State& state) {
  PhysicsStep<RawScene>(state);
}

}  // namespace

BENCHMARK(BulletRawStep)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(2);
BENCHMARK(OurStep)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(2);

BENCHMARK_MAIN();
