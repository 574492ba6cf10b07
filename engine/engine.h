#pragma once
// The engine: owns every scene, object and waiting task, and runs the frame.
//
// One engine is current at a time (the program has one; each test makes its own). The static
// facades (Time, Scenes, Application, Resources, Destroy, FindFirstObjectOfType, ...) reach it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <queue>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/async_operation.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/scene.h"
#include "engine/task/scheduler.h"
#include "engine/time/frame_timer.h"
#include "engine/time/time.h"

namespace engine {

class Component;
class SceneObject;
class Transform;
class EngineSystem;
class GestureManager;
class TweenRunner;
class PlatformServices;
class UiSystem;
class PhysicsWorld;

// Where the host's time comes from: the real clock in a window, a simulated one when headless.
class HostClock {
 public:
  virtual ~HostClock() = default;
  virtual double Now() const = 0;  // seconds since an arbitrary start
};

class RealClock : public HostClock {
 public:
  RealClock();
  double Now() const override;

 private:
  double origin_;
};

// Advances only when told to: headless runs and tests are deterministic.
class SimulatedClock : public HostClock {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0;
};

// The start-up points, in the order they run around the first scene's load.
enum class StartupHook { SubsystemRegistration, AfterAssembliesLoaded, BeforeSplashScreen, BeforeSceneLoad, AfterSceneLoad };

// A subsystem plugged into the frame (physics, rendering, input devices, audio). Each call has a
// fixed place among the frame's steps (Engine::FrameSteps names them).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void PollInput() {}                  // "devices": read a device into the input queue
  virtual void PhysicsStep(double /*dt*/) {}   // "fixed", once per fixed step, with notifications
  virtual void Render() {}                     // "render"
  virtual void EndFrame() {}                   // "end-of-frame", after waits for the end of the frame
  virtual void Shutdown() {}                   // before the engine destroys everything
};

struct SceneData;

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
  using SceneBuilder = std::function<void(Scene scene)>;
  void RegisterScene(std::string name, int buildIndex, SceneBuilder builder);
  bool HasScene(const std::string& name) const;
  // Every registered scene's name, in registration order.
  std::vector<std::string> SceneNames() const;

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

  // Systems the host brings (window, renderer, audio, input replay) run after the engine's own, in
  // the order added.
  void AddSystem(std::unique_ptr<EngineSystem> system);
  // The engine's own systems, made with the engine in this order, so their order never depends on
  // which component touched one first. Each lives until Shutdown; asked for after it, a fresh one
  // is made so that late callers stay safe (no frame runs it any more).
  GestureManager& Gestures();
  TweenRunner& Tweens();
  PlatformServices& Platform();
  UiSystem& Ui();
  PhysicsWorld& Physics();
  template <class T>
  T* GetSystem() const {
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
  std::vector<Scene> OpenScenes() const;
  Scene PersistentScene() const { return persistentScene_; }
  SceneData* FindSceneData(int handle) const;

  Event<Scene, LoadMode> sceneLoaded;
  Event<Scene> sceneUnloaded;
  Event<Scene, Scene> activeSceneChanged;  // previous, new

  // ---- objects
  SceneObject* CreateObject(std::string name, std::optional<Scene> scene);
  // Marks for destruction at the end of this frame, or `delaySeconds` of scaled time later.
  void Destroy(Object* object, double delaySeconds = 0);
  void DontDestroyOnLoad(SceneObject& object);
  // Loaded scenes (and the persistent one), top-level objects in order, depth first.
  void ForEachObject(const std::function<bool(SceneObject&)>& visit, bool includeInactive) const;
  std::size_t ObjectCount() const { return objects_.size(); }

  // ---- application
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  void SetPaused(bool paused);  // raises OnApplicationPause on every live component
  bool IsPaused() const { return paused_; }  // game time stands still
  void SetFocused(bool focused);

  // The resource access in use (replaceable, see Resources::ReplaceAccess).
  class ResourceAccess& GetResources() const { return *resources_; }
  std::unique_ptr<class ResourceAccess> ReplaceResources(std::unique_ptr<class ResourceAccess> next);

  // Objects created between these calls are built inactive and activated together at the end
  // (instantiation, scene building). Calls nest.
  void BeginConstruction();
  void EndConstruction();

  // Internal: called by SceneObject, Component and Transform.
  void OnComponentAttached(Component& component);
  void OnActiveChanged(SceneObject& object);
  void OnEnabledChanged(Component& component);
  void Reparented(SceneObject& object, Transform* oldParent);
  void AddRoot(SceneObject& object, Scene scene);
  void RemoveRoot(SceneObject& object);
  void CompactRoots(SceneData& data);

 private:
  struct SceneOp {
    bool load;
    int handle;
    LoadMode mode;
    AsyncOperation op;
  };
  struct DelayedDestroy {
    double due;
    std::uint64_t seq;
    Ref<Object> object;
    bool operator>(const DelayedDestroy& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };

  // Frame steps, in order (the table in engine.cpp).
  struct Step {
    std::string_view name;
    void (Engine::*run)();
  };
  static std::span<const Step> Steps();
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

  void RunPendingStarts();
  void WalkList(int list);
  void RunWaits(Phase phase);

  // Lifecycle.
  void RefreshActive(SceneObject& from);
  void RunActivation(const std::vector<SceneObject*>& becameActive);
  void RunDeactivation(const std::vector<SceneObject*>& becameInactive);
  void Enlist(Component& c);
  void Delist(Component& c);
  void QueueStart(Component& c);
  void DisableComponent(Component& c);
  void DestroyNow(Object& object);
  void DestroyHierarchy(SceneObject& root);
  void DestroyComponent(Component& c);
  void UpdateActiveInHierarchy(SceneObject& object, std::vector<SceneObject*>& on, std::vector<SceneObject*>& off);
  void AddToList(Component& c, int list);
  void RemoveFromList(Component& c, int list);
  void CompactList(int list);
  void RunHooks(StartupHook hook);
  void AddOwnSystems();
  template <class T>
  T& Own(T*& slot);

  // Scenes.
  int NewSceneData(const std::string& name, int buildIndex);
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

  std::vector<std::unique_ptr<EngineSystem>> systems_;  // the engine's own first, then the host's
  GestureManager* gestures_ = nullptr;
  TweenRunner* tweens_ = nullptr;
  PlatformServices* platform_ = nullptr;
  UiSystem* ui_ = nullptr;
  PhysicsWorld* physics_ = nullptr;
  std::unique_ptr<class ResourceAccess> resources_;
  std::vector<std::vector<SceneObject*>> constructing_;
  std::vector<std::pair<StartupHook, std::function<void()>>> startupHooks_;

  struct SceneEntry {
    std::string name;
    int buildIndex;
    SceneBuilder builder;
  };
  std::vector<SceneEntry> sceneRegistry_;
  std::vector<std::unique_ptr<SceneData>> scenes_;  // every scene ever opened, by handle - 1
  std::vector<int> openScenes_;                     // handles, in opening order
  Scene activeScene_;
  Scene persistentScene_;
  Scene buildingScene_;
  std::vector<SceneOp> sceneOps_;  // in request order

  std::vector<std::shared_ptr<SceneObject>> objects_;  // every live object; index in the object
  std::vector<Component*> lists_[3];                   // fixed, update, late
  bool listDirty_[3] = {false, false, false};
  bool walking_[3] = {false, false, false};
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<Component>> startScratch_;
  std::vector<Ref<Object>> destroyQueue_;
  std::priority_queue<DelayedDestroy, std::vector<DelayedDestroy>, std::greater<>> delayedDestroy_;
  std::uint64_t destroySeq_ = 0;
};

struct SceneData {
  int handle = 0;
  std::string name;
  int buildIndex = -1;
  bool loaded = false;
  bool unloaded = false;
  bool persistent = false;
  // Top-level objects in order. A removed one leaves a null until the next compaction, so taking
  // many objects out stays linear; read them through LiveRoots().
  std::vector<SceneObject*> roots;
  bool rootsDirty = false;
  std::vector<SceneObject*> LiveRoots() const;
};

// ---- facades

class Scenes {
 public:
  static AsyncOperation LoadAsync(const std::string& name, LoadMode mode = LoadMode::Additive) {
    return Engine::Current().LoadSceneAsync(name, mode);
  }
  static AsyncOperation UnloadAsync(const std::string& name) { return Engine::Current().UnloadSceneAsync(name); }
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
inline void Destroy(Object* object, double delaySeconds = 0) { Engine::Current().Destroy(object, delaySeconds); }
template <class T>
void Destroy(const Ref<T>& ref, double delaySeconds = 0) {
  if (ref) Destroy(ref.Get(), delaySeconds);
}
inline void DontDestroyOnLoad(SceneObject& object) { Engine::Current().DontDestroyOnLoad(object); }

// Object queries over the loaded scenes and the persistent one.
SceneObject* FindObjectByName(std::string_view name);
SceneObject* FindWithTag(std::string_view tag);  // the first active object with the tag
std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);
template <class T>
T* FindFirstObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

}  // namespace engine

#include "engine/scene/scene_object.h"

namespace engine {

template <class T>
T* FindFirstObjectOfType(bool includeInactive) {
  T* found = nullptr;
  Engine::Current().ForEachObject(
      [&](SceneObject& o) {
        for (const auto& c : o.Components()) {
          if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) {
            found = t;
            return false;
          }
        }
        return true;
      },
      includeInactive);
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  Engine::Current().ForEachObject(
      [&](SceneObject& o) {
        for (const auto& c : o.Components())
          if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed())
            out.push_back(t);
        return true;
      },
      includeInactive);
  return out;
}

}  // namespace engine
