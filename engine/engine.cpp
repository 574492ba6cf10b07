#include "engine/engine.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/input/gesture_manager.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/application/application.h"
#include "engine/platform/mobile/platform_services.h"
#include "engine/resources/resources.h"
#include "engine/routine/routine.h"
#include "engine/scene/handler_calls.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_runner.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
Engine* g_current = nullptr;

std::string_view ModeName(LoadMode mode) {
  return mode == LoadMode::Single ? "single" : "additive";
}
}  // namespace

// ---------------------------------------------------------------- engine

Engine::Engine(HostClock& clock) : clock_(clock), resources_(std::make_unique<DefaultResourceAccess>()) {
  if (g_current != nullptr) throw std::logic_error("an engine is already running; one at a time");
  g_current = this;
  Input::Reset();
  Application::ResetFocusAndPause();
  startClock_ = lastClock_ = clock_.Now();
  AddOwnSystems();
}

template <class T>
T& Engine::Own(T*& slot) {
  if (slot == nullptr) {
    auto system = std::make_unique<T>();
    slot = system.get();
    ownSystems_.push_back(std::move(system));
  }
  return *slot;
}

void Engine::AddOwnSystems() {
  // Gestures and then the UI hear pointer events in this order, ahead of any component.
  Own(gestures_);
  Own(tweens_);
  Own(platform_);
  Own(ui_);
  Own(physics_);
}

GestureManager& Engine::Gestures() {
  return Own(gestures_);
}
TweenRunner& Engine::Tweens() {
  return Own(tweens_);
}
PlatformServices& Engine::Platform() {
  return Own(platform_);
}
UiSystem& Engine::Ui() {
  return Own(ui_);
}
PhysicsWorld& Engine::Physics() {
  return Own(physics_);
}

Engine::~Engine() {
  Shutdown();
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
  if (g_current == nullptr) throw std::logic_error("no engine is running: create an engine first");
  return *g_current;
}

bool Engine::HasCurrent() {
  return g_current != nullptr;
}

void Engine::AddStartupHook(StartupHook hook, std::function<void()> action) {
  startupHooks_.emplace_back(hook, std::move(action));
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
  systems_.push_back(std::move(system));
}

// Hands back the previous access so that the caller can restore it later. Passing null installs a
// fresh default, so resources_ is not left empty.
std::unique_ptr<ResourceAccess> Engine::ReplaceResources(std::unique_ptr<ResourceAccess> next) {
  auto previous = std::move(resources_);
  resources_ = next ? std::move(next) : std::make_unique<DefaultResourceAccess>();
  return previous;
}

// Hooks of one point run in the order they were added. A standard exception from one is logged and
// the next still runs.
void Engine::RunHooks(StartupHook hook) {
  for (auto& [point, action] : startupHooks_) {
    if (point != hook) continue;
    try {
      action();
    } catch (const std::exception& e) {
      Log::Errorf("a start-up hook failed: {}", e.what());
    }
  }
}

void Engine::Boot() {
  if (booted_) return;
  booted_ = true;
  RunHooks(StartupHook::SubsystemRegistration);
  RunHooks(StartupHook::AfterAssembliesLoaded);
  RunHooks(StartupHook::BeforeSplashScreen);
  RunHooks(StartupHook::BeforeSceneLoad);
  const SceneRegistry::Entry* first = registry_.FindEntry(0);
  if (first == nullptr) {
    Log::Error("no scene has build index 0, so there is no first scene to load");
  } else {
    int handle = registry_.OpenNew(first->name, 0);
    BuildScene(*registry_.Find(handle), LoadMode::Single);
  }
  RunHooks(StartupHook::AfterSceneLoad);
}

// ---------------------------------------------------------------- the frame

namespace {
// The names of the frame's steps, in the order Frame calls them (the engine's frame tests hold the
// two together by watching each step's work happen in this order).
constexpr std::string_view kFrameSteps[] = {"time",   "devices",       "tweens",     "platform", "input",
                                            "early",  "scene-loading", "fixed",      "update",   "late",
                                            "render", "end-of-frame",  "destruction"};
}  // namespace

std::vector<std::string_view> Engine::FrameSteps() {
  return {std::begin(kFrameSteps), std::end(kFrameSteps)};
}

// The frame, step by step: everything a frame does is one of these, in this order.
void Engine::Frame() {
  if (!booted_) Boot();
  if (shutDown_) return;
  BeginFrameTime();          // "time": the host clock's step, scaled and smoothed; the frame count
  PollDevices();             // "devices": the host's systems put device events in the input queue
  AdvanceTweens();           // "tweens": playing tweens step by the unscaled time
  TickPlatformServices();    // "platform": the ad network and the notification service
  DeliverInput();            // "input": queued pointer and key events reach their listeners
  RunEarlyPhase();           // "early": waits for the start of the frame
  RunSceneLoading();         // "scene-loading": loads and unloads requested earlier
  RunFixedSteps();           // "fixed": fixed steps with physics
  RunUpdatePhase();          // "update": per-frame handlers, routines, tasks
  RunLatePhase();            // "late": late handlers and tasks
  RenderFrame();             // "render": cameras, visibility, drawing
  RunEndOfFrame();           // "end-of-frame": waits for the end of the frame
  RunDeferredDestruction();  // "destruction": objects destroyed this frame
}

void Engine::BeginFrameTime() {
  double now = clock_.Now();
  // While the application is paused game time stands still, whatever the game's time scale.
  FrameAdvance advance = frameTimer_.Advance(now - lastClock_, paused_ ? 0.0 : time_.timeScale);
  lastClock_ = now;
  time_.frameCount += 1;
  time_.unscaledDeltaTime = advance.unscaledDelta;
  time_.unscaledTime += advance.unscaledDelta;
  time_.deltaTime = advance.scaledDelta;
  time_.time += advance.scaledDelta;
  // Exponential smoothing over roughly the last five frames. A frame without game time (paused,
  // time scale 0) has none: what moves by the smoothed step stops at once instead of sliding on.
  time_.smoothDeltaTime = time_.frameCount == 1 || advance.scaledDelta <= 0.0
                              ? advance.scaledDelta
                              : time_.smoothDeltaTime * 0.8 + advance.scaledDelta * 0.2;
  fixedStepsThisFrame_ = advance.fixedSteps;
}

void Engine::PollDevices() {
  for (std::size_t i = 0; i < systems_.size(); ++i)
    systems_[i]->PollInput();  // the window feeds the input queue
}

// Before input is delivered, so that the frame's handlers all see the stepped values.
void Engine::AdvanceTweens() {
  tweens_->Advance(time_.unscaledDeltaTime);
}

void Engine::TickPlatformServices() {
  platform_->Tick(time_.unscaledTime);
}

void Engine::DeliverInput() {
  Input::DeliverQueued();
}

// In each phase waiting routines resume before waiting tasks, both with the same reading of real
// time. Stopped routines are flushed last, after both lanes have run.
void Engine::RunWaits(Phase phase) {
  phase_ = phase;
  double real = clock_.Now() - startClock_;
  scheduler_.Run(phase, Lane::Routine, time_.frameCount, Time::TimeD(), real);
  scheduler_.Run(phase, Lane::Task, time_.frameCount, Time::TimeD(), real);
  detail::FlushStoppedRoutines();
}

void Engine::RunEarlyPhase() {
  RunWaits(Phase::Early);
}

void Engine::RunSceneLoading() {
  if (sceneOps_.empty()) return;
  auto ops = std::move(sceneOps_);
  sceneOps_.clear();
  for (auto& op : ops) {
    SceneData* data = FindSceneData(op.handle);
    if (op.load) {
      if (op.mode == LoadMode::Single) {
        // The new scene becomes active once built; the old ones hand over directly to it.
        replacingScenes_ = true;
        for (int handle : std::vector<int>(registry_.OpenHandles())) {
          SceneData* other = FindSceneData(handle);
          if (handle != op.handle && other->loaded) UnloadScene(*other);
        }
        replacingScenes_ = false;
      }
      BuildScene(*data, op.mode);
    } else if (!data->unloaded) {
      UnloadScene(*data);
    }
    op.op.Complete();
  }
  detail::FlushStoppedRoutines();
}

void Engine::RunFixedSteps() {
  for (int step = 0; step < fixedStepsThisFrame_; ++step) {
    time_.fixedTime += FrameTimer::kFixedStep;
    time_.inFixedStep = true;
    phase_ = Phase::Fixed;
    lifecycle_.RunPendingStarts();
    lifecycle_.RunFixedHandlers();
    RunWaits(Phase::Fixed);
    physics_->PhysicsStep(FrameTimer::kFixedStep);  // contact and trigger notifications
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->PhysicsStep(FrameTimer::kFixedStep);
    scheduler_.RunAfterPhysics(Lane::Routine);
    scheduler_.RunAfterPhysics(Lane::Task);
    detail::FlushStoppedRoutines();
    time_.inFixedStep = false;
  }
}

void Engine::RunUpdatePhase() {
  phase_ = Phase::Update;
  lifecycle_.RunPendingStarts();
  lifecycle_.RunUpdateHandlers();
  RunWaits(Phase::Update);
}

void Engine::RunLatePhase() {
  phase_ = Phase::Late;
  lifecycle_.RunLateHandlers();
  RunWaits(Phase::Late);
}

void Engine::RenderFrame() {
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
}

void Engine::RunEndOfFrame() {
  RunWaits(Phase::EndOfFrame);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();
}

void Engine::RunDeferredDestruction() {
  lifecycle_.RunDeferredDestruction(time_.time);
  detail::FlushStoppedRoutines();
}

// ---------------------------------------------------------------- objects

SceneObject* Engine::CreateObject(std::string name, std::optional<Scene> scene) {
  Scene target = scene                          ? *scene
                 : buildingScene_.Handle() != 0 ? buildingScene_
                 : activeScene_.IsValid()       ? activeScene_
                                                : PersistentScene();
  return lifecycle_.Create(std::move(name), target);
}

void Engine::SetPaused(bool paused) {
  paused_ = paused;
  lifecycle_.RaisePause(paused);
}

// ---------------------------------------------------------------- scenes

AsyncOperation Engine::LoadSceneAsync(const std::string& name, LoadMode mode) {
  const SceneRegistry::Entry* entry = registry_.FindEntry(name);
  if (entry == nullptr) {
    Log::Errorf("scene '{}' is not in the build; its load never completes", name);
    return AsyncOperation();
  }
  int handle =
      registry_.OpenNew(entry->name, entry->buildIndex);  // listed at once, built in the next scene phase
  AsyncOperation op;
  sceneOps_.push_back({true, handle, mode, op});
  Log::Debugf("scene '{}' requested ({})", name, ModeName(mode));
  return op;
}

AsyncOperation Engine::LoadSceneAsync(int buildIndex, LoadMode mode) {
  const SceneRegistry::Entry* entry = registry_.FindEntry(buildIndex);
  if (entry == nullptr) {
    Log::Errorf("no scene has build index {}; its load never completes", buildIndex);
    return AsyncOperation();
  }
  return LoadSceneAsync(entry->name, mode);
}

AsyncOperation Engine::UnloadSceneAsync(const std::string& name) {
  for (int handle : registry_.OpenHandles())
    if (FindSceneData(handle)->name == name) return UnloadSceneAsync(Scene(handle));
  Log::Errorf("scene '{}' cannot be unloaded: it is not open", name);
  return AsyncOperation();
}

AsyncOperation Engine::UnloadSceneAsync(Scene scene) {
  SceneData* data = FindSceneData(scene.Handle());
  if (data == nullptr || data->unloaded || data->persistent) {
    Log::Errorf("scene '{}' cannot be unloaded: it is not open", data ? data->name : std::string("?"));
    return AsyncOperation();
  }
  AsyncOperation op;
  // A scene requested but not yet built may be unloaded too. Its load stands earlier in the queue,
  // so it is built first and then taken down.
  sceneOps_.push_back({false, data->handle, LoadMode::Additive, op});
  return op;
}

// Refuses a scene that is not built yet, so a creation handler cannot activate the scene it is
// being built into. Returns true without an event when the scene is already active.
bool Engine::SetActiveScene(Scene scene) {
  SceneData* data = FindSceneData(scene.Handle());
  if (data == nullptr || !data->loaded || data->unloaded || data->persistent) return false;
  ChangeActiveScene(scene);
  return true;
}

void Engine::ChangeActiveScene(Scene next) {
  Scene previous = activeScene_;
  if (previous == next) return;
  activeScene_ = next;
  if (Trace::Enabled())
    Trace::Write("scene-active",
                 {{"previous", previous.Handle() ? previous.Name() : ""}, {"scene", next.Name()}});
  activeSceneChanged.Raise(previous, next);
}

void Engine::BuildScene(SceneData& data, LoadMode mode) {
  Scene scene(data.handle);
  const SceneRegistry::Entry* entry = registry_.FindEntry(data.name);
  Scene outer = buildingScene_;
  buildingScene_ = scene;
  BeginConstruction();
  try {
    if (entry != nullptr && entry->builder) entry->builder(scene);
  } catch (const std::exception& e) {
    Log::Errorf("building scene '{}' failed: {}", data.name, e.what());
  }
  buildingScene_ = outer;
  EndConstruction();  // every object's creation handlers, then enable handlers
  data.loaded = true;
  if (mode == LoadMode::Single || !activeScene_.IsValid()) ChangeActiveScene(scene);
  if (Trace::Enabled()) Trace::Write("scene-loaded", {{"scene", data.name}, {"mode", ModeName(mode)}});
  Log::Debugf("scene '{}' loaded", data.name);
  sceneLoaded.Raise(scene, mode);
}

void Engine::UnloadScene(SceneData& data) {
  for (SceneObject* root : data.LiveRoots()) lifecycle_.DestroyHierarchy(*root);
  registry_.CompactRoots(data);
  // The record stays (every scene ever opened keeps its handle), its storage goes: kept, the list
  // of a level's top-level objects made a long run grow by about 4 MB per 100 levels.
  std::vector<SceneObject*>().swap(data.roots);
#ifdef __GLIBC__
  // What the scene's objects took goes back to the system: without it the allocator keeps the
  // freed pages, and a long run's resident memory grows level by level though its heap does not.
  malloc_trim(0);
#endif
  data.loaded = false;
  data.unloaded = true;
  registry_.Close(data);
  Scene scene(data.handle);
  if (activeScene_ == scene && !replacingScenes_) {
    Scene next;
    for (int handle : registry_.OpenHandles()) {
      if (FindSceneData(handle)->loaded) {
        next = Scene(handle);
        break;
      }
    }
    ChangeActiveScene(next);
  }
  if (Trace::Enabled()) Trace::Write("scene-unloaded", {{"scene", data.name}});
  Log::Debugf("scene '{}' unloaded", data.name);
  sceneUnloaded.Raise(scene);
}

// ---------------------------------------------------------------- shutdown

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  for (std::size_t i = 0; i < ownSystems_.size(); ++i) ownSystems_[i]->Shutdown();
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Shutdown();
  lifecycle_.RaiseQuit();
  // Waiting work unwinds while the objects it uses still exist...
  for (int round = 0; round < 3 && scheduler_.AbandonAll() > 0; ++round) {
  }
  std::vector<int> handles = registry_.OpenHandles();
  handles.push_back(PersistentScene().Handle());
  for (int handle : handles) {
    SceneData* data = FindSceneData(handle);
    for (SceneObject* root : data->LiveRoots()) lifecycle_.DestroyHierarchy(*root);
  }
  lifecycle_.DestroyAll();
  detail::FlushStoppedRoutines();
  // ...and what the destruction handlers started unwinds too.
  for (int round = 0; round < 3 && scheduler_.AbandonAll() > 0; ++round) {
  }
  detail::FlushStoppedRoutines();
  // The slots empty first: a system asked for while the others are destroyed is made afresh.
  auto own = std::move(ownSystems_);
  auto hosts = std::move(systems_);
  ownSystems_.clear();
  systems_.clear();
  gestures_ = nullptr;
  tweens_ = nullptr;
  platform_ = nullptr;
  ui_ = nullptr;
  physics_ = nullptr;
  own.clear();
  hosts.clear();
  Input::Reset();
}

// ---------------------------------------------------------------- handler errors

void HandlerCalls::Report(Component& c, std::string_view handler, std::string_view what) {
  // Goes out on the error channel, so the line also reaches the trace when one is open.
  Log::Errorf("{}.{} on '{}' failed: {}", c.TypeName(), handler, c.GetSceneObject().Name(), what);
}

// ---------------------------------------------------------------- scheduler access

namespace detail {
Scheduler& CurrentScheduler() {
  return Engine::Current().GetScheduler();
}
std::int64_t CurrentFrame() {
  return Engine::HasCurrent() ? Engine::Current().GetTime().frameCount : 0;
}
double ScaledNow() {
  return Time::TimeD();
}
double RealNow() {
  return Time::realtimeSinceStartup();
}
}  // namespace detail

}  // namespace engine
