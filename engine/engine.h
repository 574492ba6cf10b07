#pragma once
// The engine: owns every scene, object and waiting task, and runs the frame.
//
// One engine is current at a time (the program has one; each test makes its own). The static
// facades (Time, Scenes, Application, Resources, Destroy, FindFirstObjectOfType, ...) reach it.
//
// This is the header the rest of the tree includes; it brings the engine's parts with it:
//   host_clock.h       where the host's time comes from (real or simulated)
//   engine_system.h    the interface of a subsystem plugged into the frame
//   scene_registry.h   the scenes in the build and the record of every scene opened
//   object_lifecycle.h creation, per-frame lists, disabling and destruction of objects
//   find_objects.h     finding objects by name, tag or component type
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/async_operation.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/engine_system.h"
#include "engine/host_clock.h"
#include "engine/object_lifecycle.h"
#include "engine/scene/scene.h"
#include "engine/scene_registry.h"
#include "engine/task/scheduler.h"
#include "engine/time/frame_timer.h"
#include "engine/time/time.h"

namespace engine {

class Object;
class SceneObject;
class GestureManager;
class TweenRunner;
class PlatformServices;
class UiSystem;
class PhysicsWorld;

// The start-up points, in the order they run around the first scene's load.
enum class StartupHook {
  SubsystemRegistration,
  AfterAssembliesLoaded,
  BeforeSplashScreen,
  BeforeSceneLoad,
  AfterSceneLoad
};

class Engine {
 public:
  // `clock` is not owned and must outlive the engine.
  explicit Engine(HostClock& clock);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // Scenes are registered by name before Boot; the first one registered with build index 0 is the
  // first scene. `builder` makes the scene's objects (SceneObject::Create lands in it).
  using SceneBuilder = SceneRegistry::SceneBuilder;
  void RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
    registry_.Register(std::move(name), buildIndex, std::move(builder));
  }
  bool HasScene(const std::string& name) const { return registry_.Has(name); }
  // Every registered scene's name, in registration order.
  std::vector<std::string> SceneNames() const { return registry_.Names(); }

  // Start-up work, run by Boot at its point. Registration order is run order within a point.
  void AddStartupHook(StartupHook hook, std::function<void()> action);

  // The start-up hooks and the synchronous load of the first scene (build index 0).
  void Boot();
  // One frame, step by step (see docs/architecture.md).
  void Frame();
  // The names of the frame's steps in the order Frame runs them.
  static std::vector<std::string_view> FrameSteps();
  // Quit handlers, then everything is destroyed. Runs once; the destructor calls it too.
  void Shutdown();
  bool IsShutDown() const { return shutDown_; }

  // Systems the host brings (window, renderer, audio, input replay): their hooks run in the order
  // added, after the engine's own systems.
  void AddSystem(std::unique_ptr<EngineSystem> system);
  // The engine's own systems, made with the engine in this order, so their order never depends on
  // which component touched one first. The frame calls them by name in their steps. Each lives
  // until Shutdown; asked for after it, a fresh one is made so that late callers stay safe (no
  // frame runs it any more).
  GestureManager& Gestures();
  TweenRunner& Tweens();
  PlatformServices& Platform();
  UiSystem& Ui();
  PhysicsWorld& Physics();
  // The first system of type T, the engine's own first, or null.
  template <class T>
  T* GetSystem() const {
    for (const auto& s : ownSystems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  TimeState& GetTime() { return time_; }
  const TimeState& GetTime() const { return time_; }
  HostClock& Clock() const { return clock_; }
  double StartClock() const { return startClock_; }
  Scheduler& GetScheduler() { return scheduler_; }
  Phase CurrentPhase() const { return phase_; }

  // ---- scenes
  AsyncOperation LoadSceneAsync(const std::string& name, LoadMode mode);
  AsyncOperation LoadSceneAsync(int buildIndex, LoadMode mode);
  AsyncOperation UnloadSceneAsync(const std::string& name);
  AsyncOperation UnloadSceneAsync(Scene scene);
  Scene ActiveScene() const { return activeScene_; }
  bool SetActiveScene(Scene scene);
  // Open scenes in the order they were opened (the persistent scene is not among them).
  std::vector<Scene> OpenScenes() const { return registry_.Open(); }
  Scene PersistentScene() const { return registry_.Persistent(); }
  SceneData* FindSceneData(int handle) const { return registry_.Find(handle); }
  SceneRegistry& Registry() { return registry_; }

  Event<Scene, LoadMode> sceneLoaded;
  Event<Scene> sceneUnloaded;
  Event<Scene, Scene> activeSceneChanged;  // previous, new

  // ---- objects
  SceneObject* CreateObject(std::string name, std::optional<Scene> scene);
  // Marks for destruction at the end of this frame, or `delaySeconds` of scaled time later.
  void Destroy(Object* object, double delaySeconds = 0) {
    lifecycle_.Destroy(object, delaySeconds, time_.time);
  }
  void DontDestroyOnLoad(SceneObject& object) { lifecycle_.DontDestroyOnLoad(object); }
  // Loaded scenes (and the persistent one), top-level objects in order, depth first.
  void ForEachObject(const std::function<bool(SceneObject&)>& visit, bool includeInactive) const {
    registry_.ForEachObject(visit, includeInactive);
  }
  std::size_t ObjectCount() const { return lifecycle_.ObjectCount(); }
  ObjectLifecycle& Lifecycle() { return lifecycle_; }

  // ---- application
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  void SetPaused(bool paused);               // raises OnApplicationPause on every live component
  bool IsPaused() const { return paused_; }  // game time stands still
  void SetFocused(bool focused) { lifecycle_.RaiseFocus(focused); }

  // The resource access in use (replaceable, see Resources::ReplaceAccess).
  class ResourceAccess& GetResources() const {
    return *resources_;
  }
  std::unique_ptr<class ResourceAccess> ReplaceResources(std::unique_ptr<class ResourceAccess> next);

  // Objects created between these calls are built inactive and activated together at the end
  // (instantiation, scene building). Calls nest.
  void BeginConstruction() { lifecycle_.BeginConstruction(); }
  void EndConstruction() { lifecycle_.EndConstruction(); }

 private:
  struct SceneOp {
    bool load;
    int handle;
    LoadMode mode;
    AsyncOperation op;
  };

  // Frame steps, in the order Frame calls them.
  void BeginFrameTime();
  void PollDevices();
  void AdvanceTweens();
  void TickPlatformServices();
  void DeliverInput();
  void RunEarlyPhase();
  void RunSceneLoading();
  void RunFixedSteps();
  void RunUpdatePhase();
  void RunLatePhase();
  void RenderFrame();
  void RunEndOfFrame();
  void RunDeferredDestruction();

  void RunWaits(Phase phase);
  void RunHooks(StartupHook hook);
  void AddOwnSystems();
  template <class T>
  T& Own(T*& slot);

  // Scenes.
  void BuildScene(SceneData& data, LoadMode mode);
  void UnloadScene(SceneData& data);
  void ChangeActiveScene(Scene next);

  HostClock& clock_;
  TimeState time_;
  FrameTimer frameTimer_;
  Scheduler scheduler_;
  Phase phase_ = Phase::Early;
  double lastClock_ = 0;
  int fixedStepsThisFrame_ = 0;
  double startClock_ = 0;
  bool booted_ = false;
  bool shutDown_ = false;
  bool quitRequested_ = false;
  bool paused_ = false;
  bool replacingScenes_ = false;  // a single-mode load is unloading the scenes it replaces

  std::vector<std::unique_ptr<EngineSystem>> ownSystems_;  // in the order made
  std::vector<std::unique_ptr<EngineSystem>> systems_;     // the host's, in the order added
  GestureManager* gestures_ = nullptr;
  TweenRunner* tweens_ = nullptr;
  PlatformServices* platform_ = nullptr;
  UiSystem* ui_ = nullptr;
  PhysicsWorld* physics_ = nullptr;
  std::unique_ptr<class ResourceAccess> resources_;
  std::vector<std::pair<StartupHook, std::function<void()>>> startupHooks_;

  SceneRegistry registry_;
  ObjectLifecycle lifecycle_{registry_};
  Scene activeScene_;
  Scene buildingScene_;
  std::vector<SceneOp> sceneOps_;  // in request order
};

// ---- facades

class Scenes {
 public:
  static AsyncOperation LoadAsync(const std::string& name, LoadMode mode = LoadMode::Additive) {
    return Engine::Current().LoadSceneAsync(name, mode);
  }
  static AsyncOperation UnloadAsync(const std::string& name) {
    return Engine::Current().UnloadSceneAsync(name);
  }
  static AsyncOperation UnloadAsync(Scene scene) { return Engine::Current().UnloadSceneAsync(scene); }
  static Scene GetActive() { return Engine::Current().ActiveScene(); }
  static bool SetActive(Scene scene) { return Engine::Current().SetActiveScene(scene); }
  static std::vector<Scene> Open() { return Engine::Current().OpenScenes(); }
  static int Count() { return static_cast<int>(Engine::Current().OpenScenes().size()); }
  static Scene GetAt(int index);
  // The first open scene with that name (loaded or not), or an invalid scene.
  static Scene GetByName(const std::string& name);
  static Event<Scene, LoadMode>& Loaded() { return Engine::Current().sceneLoaded; }
  static Event<Scene>& Unloaded() { return Engine::Current().sceneUnloaded; }
  static Event<Scene, Scene>& ActiveChanged() { return Engine::Current().activeSceneChanged; }
};

// Marks `object` (a scene object or a component) for destruction at the end of this frame, or
// after `delaySeconds` of scaled time. It stays usable until then.
inline void Destroy(Object* object, double delaySeconds = 0) {
  Engine::Current().Destroy(object, delaySeconds);
}
template <class T>
void Destroy(const Ref<T>& ref, double delaySeconds = 0) {
  if (ref) Destroy(ref.Get(), delaySeconds);
}
inline void DontDestroyOnLoad(SceneObject& object) {
  Engine::Current().DontDestroyOnLoad(object);
}

}  // namespace engine

#include "engine/find_objects.h"
