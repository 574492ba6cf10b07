#include "engine/engine.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "engine/platform/application/application.h"
#include "engine/resources/resources.h"
#include "engine/routine/routine.h"
#include "engine/scene/handler_calls.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
constexpr int kFixedList = 0, kUpdateList = 1, kLateList = 2;

bool Lacks(const Component& c, int list) {
  switch (list) {
    case kFixedList: return HandlerCalls::LacksFixedUpdate(c);
    case kUpdateList: return HandlerCalls::LacksUpdate(c);
    default: return HandlerCalls::LacksLateUpdate(c);
  }
}

std::string_view ModeName(LoadMode mode) { return mode == LoadMode::Single ? "single" : "additive"; }
}  // namespace

// ---------------------------------------------------------------- clocks

RealClock::RealClock() : origin_(0) { origin_ = Now(); }

double RealClock::Now() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count() - origin_;
}

// ---------------------------------------------------------------- engine

Engine::Engine(HostClock& clock) : clock_(clock), resources_(std::make_unique<DefaultResourceAccess>()) {
  if (g_current != nullptr) throw std::logic_error("an engine is already running; one at a time");
  g_current = this;
  Input::Reset();
  Application::ResetFocusAndPause();
  startClock_ = lastClock_ = clock_.Now();
  int handle = NewSceneData("DontDestroyOnLoad", -1);
  SceneData& persistent = *FindSceneData(handle);
  persistent.persistent = true;
  persistent.loaded = true;
  persistentScene_ = Scene(handle);
}

Engine::~Engine() {
  Shutdown();
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
  if (g_current == nullptr) throw std::logic_error("no engine is running: create an engine first");
  return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
  sceneRegistry_.push_back({std::move(name), buildIndex, std::move(builder)});
}

std::vector<std::string> Engine::SceneNames() const {
  std::vector<std::string> names;
  for (const SceneEntry& e : sceneRegistry_) names.push_back(e.name);
  return names;
}

bool Engine::HasScene(const std::string& name) const {
  return std::any_of(sceneRegistry_.begin(), sceneRegistry_.end(), [&](const SceneEntry& e) { return e.name == name; });
}

void Engine::AddStartupHook(StartupHook hook, std::function<void()> action) {
  startupHooks_.emplace_back(hook, std::move(action));
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) { systems_.push_back(std::move(system)); }

std::unique_ptr<ResourceAccess> Engine::ReplaceResources(std::unique_ptr<ResourceAccess> next) {
  auto previous = std::move(resources_);
  resources_ = next ? std::move(next) : std::make_unique<DefaultResourceAccess>();
  return previous;
}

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
  auto first = std::find_if(sceneRegistry_.begin(), sceneRegistry_.end(),
                            [](const SceneEntry& e) { return e.buildIndex == 0; });
  if (first == sceneRegistry_.end()) {
    Log::Error("no scene has build index 0, so there is no first scene to load");
  } else {
    int handle = NewSceneData(first->name, 0);
    openScenes_.push_back(handle);
    BuildScene(*FindSceneData(handle), LoadMode::Single);
  }
  RunHooks(StartupHook::AfterSceneLoad);
}

// ---------------------------------------------------------------- the frame

void Engine::Frame() {
  if (!booted_) Boot();
  if (shutDown_) return;
  BeginFrameTime();          // 1. time steps and the frame counter
  PollInput();               // 2. input devices
  RunEarlyPhase();           // 3. waits for the start of the frame
  RunSceneLoading();         // 4. scene loads and unloads requested earlier
  RunFixedSteps(fixedStepsThisFrame_);  // 5. fixed steps with physics
  RunUpdatePhase();          // 6. per-frame handlers, routines, tasks
  RunLatePhase();            // 7. late handlers and tasks
  RenderFrame();             // 8. cameras, visibility, drawing
  RunEndOfFrame();           // 9. waits for the end of the frame
  RunDeferredDestruction();  // 10. objects destroyed this frame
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

void Engine::PollInput() {
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->PollInput();  // the window feeds the input queue
  Input::DeliverQueued();
}

void Engine::RunWaits(Phase phase) {
  phase_ = phase;
  double real = clock_.Now() - startClock_;
  scheduler_.Run(phase, Lane::Routine, time_.frameCount, Time::TimeD(), real);
  scheduler_.Run(phase, Lane::Task, time_.frameCount, Time::TimeD(), real);
  detail::FlushStoppedRoutines();
}

void Engine::RunEarlyPhase() { RunWaits(Phase::Early); }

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
        for (int handle : std::vector<int>(openScenes_)) {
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

void Engine::RunFixedSteps(int steps) {
  for (int i = 0; i < steps; ++i) {
    time_.fixedTime += FrameTimer::kFixedStep;
    time_.inFixedStep = true;
    phase_ = Phase::Fixed;
    RunPendingStarts();
    WalkList(kFixedList);
    RunWaits(Phase::Fixed);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->PhysicsStep(FrameTimer::kFixedStep);
    scheduler_.RunAfterPhysics(Lane::Routine);
    scheduler_.RunAfterPhysics(Lane::Task);
    detail::FlushStoppedRoutines();
    time_.inFixedStep = false;
  }
}

void Engine::RunUpdatePhase() {
  phase_ = Phase::Update;
  RunPendingStarts();
  WalkList(kUpdateList);
  RunWaits(Phase::Update);
}

void Engine::RunLatePhase() {
  phase_ = Phase::Late;
  WalkList(kLateList);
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
  while (!delayedDestroy_.empty() && delayedDestroy_.top().due <= time_.time) {
    destroyQueue_.push_back(delayedDestroy_.top().object);
    delayedDestroy_.pop();
  }
  // Destruction handlers may destroy more; those go in the same pass.
  while (!destroyQueue_.empty()) {
    auto batch = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : batch)
      if (ref) DestroyNow(*ref.Get());
  }
  for (auto& scene : scenes_) CompactRoots(*scene);
  detail::FlushStoppedRoutines();
}

void Engine::RunPendingStarts() {
  if (startQueue_.empty()) return;
  startScratch_.swap(startQueue_);
  for (auto& ref : startScratch_) {
    Component* c = ref.Get();
    if (c == nullptr || c->IsDestroyed()) continue;
    c->startQueued_ = false;
    if (!c->live_ || c->started_) continue;  // disabled before its turn: it waits for enabling
    c->started_ = true;
    HandlerCalls::Start(*c);
    if (c->live_) {
      AddToList(*c, kFixedList);
      AddToList(*c, kUpdateList);
      AddToList(*c, kLateList);
    }
  }
  startScratch_.clear();
}

void Engine::WalkList(int list) {
  auto& components = lists_[list];
  walking_[list] = true;
  // Components enlisted during the walk are appended and wait for the next walk.
  for (std::size_t i = 0, n = components.size(); i < n; ++i) {
    Component* c = components[i];
    if (c == nullptr) continue;
    switch (list) {
      case kFixedList: HandlerCalls::FixedUpdate(*c); break;
      case kUpdateList: HandlerCalls::Update(*c); break;
      default: HandlerCalls::LateUpdate(*c); break;
    }
    if (Lacks(*c, list)) RemoveFromList(*c, list);
  }
  walking_[list] = false;
  CompactList(list);
}

void Engine::AddToList(Component& c, int list) {
  if (c.slots_[list] >= 0 || Lacks(c, list)) return;
  c.slots_[list] = static_cast<int>(lists_[list].size());
  lists_[list].push_back(&c);
}

void Engine::RemoveFromList(Component& c, int list) {
  int slot = c.slots_[list];
  if (slot < 0) return;
  lists_[list][static_cast<std::size_t>(slot)] = nullptr;
  c.slots_[list] = -1;
  listDirty_[list] = true;
}

void Engine::CompactList(int list) {
  if (!listDirty_[list] || walking_[list]) return;
  auto& components = lists_[list];
  std::size_t out = 0;
  for (Component* c : components) {
    if (c == nullptr) continue;
    c->slots_[list] = static_cast<int>(out);
    components[out++] = c;
  }
  components.resize(out);
  listDirty_[list] = false;
}

// ---------------------------------------------------------------- lifecycle

void Engine::Enlist(Component& c) {
  if (!c.started_) {
    QueueStart(c);
    return;
  }
  AddToList(c, kFixedList);
  AddToList(c, kUpdateList);
  AddToList(c, kLateList);
}

void Engine::Delist(Component& c) {
  for (int list = 0; list < 3; ++list) RemoveFromList(c, list);
}

void Engine::QueueStart(Component& c) {
  if (c.startQueued_) return;
  c.startQueued_ = true;
  startQueue_.emplace_back(&c);
}

void Engine::DisableComponent(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  HandlerCalls::Disable(c);
  Delist(c);
  c.StopAllRoutines();
}

void Engine::OnComponentAttached(Component& c) {
  SceneObject& owner = c.GetSceneObject();
  if (!owner.activeInHierarchy_) return;
  c.created_ = true;
  HandlerCalls::Create(c);
  if (c.enabled_ && !c.live_ && owner.activeInHierarchy_ && !c.IsDestroyed()) {
    c.live_ = true;
    HandlerCalls::Enable(c);
    if (c.live_) Enlist(c);
  }
}

void Engine::OnEnabledChanged(Component& c) {
  SceneObject& owner = c.GetSceneObject();
  if (c.enabled_) {
    if (owner.activeInHierarchy_ && c.created_ && !c.live_ && !c.IsDestroyed()) {
      c.live_ = true;
      HandlerCalls::Enable(c);
      if (c.live_) Enlist(c);
    }
  } else {
    DisableComponent(c);
  }
}

void Engine::UpdateActiveInHierarchy(SceneObject& o, std::vector<SceneObject*>& on, std::vector<SceneObject*>& off) {
  const Transform* parent = o.transform_->parent_;
  bool active = o.activeSelf_ && !o.suspended_ && (parent == nullptr || parent->GetSceneObject().activeInHierarchy_);
  if (active == o.activeInHierarchy_) return;
  o.activeInHierarchy_ = active;
  (active ? on : off).push_back(&o);
  for (Transform* child : o.transform_->children_) UpdateActiveInHierarchy(child->GetSceneObject(), on, off);
}

void Engine::RefreshActive(SceneObject& from) {
  std::vector<SceneObject*> on, off;
  UpdateActiveInHierarchy(from, on, off);
  if (!off.empty()) RunDeactivation(off);
  if (!on.empty()) RunActivation(on);
}

void Engine::RunActivation(const std::vector<SceneObject*>& becameActive) {
  // Every creation handler first, then every enable handler, both in hierarchy order.
  for (SceneObject* o : becameActive) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.created_ || c.IsDestroyed() || !o->activeInHierarchy_) continue;
      c.created_ = true;
      HandlerCalls::Create(c);
    }
  }
  for (SceneObject* o : becameActive) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (!c.created_ || !c.enabled_ || c.live_ || c.IsDestroyed() || !o->activeInHierarchy_) continue;
      c.live_ = true;
      HandlerCalls::Enable(c);
      if (c.live_) Enlist(c);
    }
  }
}

void Engine::RunDeactivation(const std::vector<SceneObject*>& becameInactive) {
  for (SceneObject* o : becameInactive) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      DisableComponent(c);
      c.StopAllRoutines();
    }
  }
}

void Engine::OnActiveChanged(SceneObject& object) { RefreshActive(object); }

void Engine::Reparented(SceneObject& object, Transform* /*oldParent*/) { RefreshActive(object); }

void Engine::BeginConstruction() { constructing_.emplace_back(); }

void Engine::EndConstruction() {
  if (constructing_.empty()) throw std::logic_error("EndConstruction without BeginConstruction");
  auto built = std::move(constructing_.back());
  constructing_.pop_back();
  for (SceneObject* o : built) o->suspended_ = false;
  std::vector<SceneObject*> on, off;
  for (SceneObject* o : built) {
    if (!o->IsDestroyed()) UpdateActiveInHierarchy(*o, on, off);
  }
  if (!on.empty()) RunActivation(on);
}

// ---------------------------------------------------------------- objects

SceneObject* Engine::CreateObject(std::string name, std::optional<Scene> scene) {
  Scene target = scene ? *scene
                 : buildingScene_.Handle() != 0 ? buildingScene_
                 : activeScene_.IsValid()       ? activeScene_
                                                : persistentScene_;
  auto object = std::make_shared<SceneObject>(std::move(name), target);
  SceneObject* raw = object.get();
  raw->transform_->ownerStrong_ = object;
  raw->registryIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  AddRoot(*raw, target);
  if (!constructing_.empty()) {
    raw->suspended_ = true;
    constructing_.back().push_back(raw);
  } else {
    raw->activeInHierarchy_ = raw->activeSelf_;
  }
  return raw;
}

void Engine::Destroy(Object* object, double delaySeconds) {
  if (object == nullptr || object->IsDestroyed()) return;
  if (delaySeconds > 0) {
    delayedDestroy_.push({time_.time + delaySeconds, destroySeq_++, Ref<Object>(object)});
    return;
  }
  if (auto* o = dynamic_cast<SceneObject*>(object)) {
    if (o->destroyQueued_) return;
    o->destroyQueued_ = true;
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(c) != nullptr) {
      Log::Errorf("the transform of '{}' cannot be destroyed on its own; destroy the object instead",
                  c->GetSceneObject().Name());
      return;
    }
    if (c->destroyQueued_) return;
    c->destroyQueued_ = true;
  }
  destroyQueue_.emplace_back(object);
}

void Engine::DestroyNow(Object& object) {
  if (object.IsDestroyed()) return;
  if (auto* o = dynamic_cast<SceneObject*>(&object)) {
    DestroyHierarchy(*o);
  } else if (auto* c = dynamic_cast<Component*>(&object)) {
    DestroyComponent(*c);
  } else {
    object.MarkDestroyed();
  }
}

void Engine::DestroyComponent(Component& c) {
  if (c.IsDestroyed()) return;
  auto keep = c.shared_from_this();
  DisableComponent(c);
  if (c.created_) HandlerCalls::Destroy(c);
  c.StopAllRoutines();
  Delist(c);
  c.MarkDestroyed();
  auto& list = c.GetSceneObject().components_;
  std::erase_if(list, [&](const std::shared_ptr<Component>& p) { return p.get() == &c; });
  ++c.GetSceneObject().componentsVersion_;
  if (c.hearsVisibility_ && --c.GetSceneObject().visibilityListeners_ == 0) ++SceneObject::visibilityListenerChanges_;
}

void Engine::DestroyHierarchy(SceneObject& root) {
  if (root.IsDestroyed()) return;
  auto keepRoot = root.shared_from_this();
  // Children first, each object's components in order.
  std::vector<std::shared_ptr<SceneObject>> order;
  std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
    for (Transform* child : o.transform_->children_) collect(child->GetSceneObject());
    order.push_back(std::static_pointer_cast<SceneObject>(o.shared_from_this()));
  };
  collect(root);
  for (auto& o : order) {
    o->destroyQueued_ = true;
    for (std::size_t i = 0; i < o->components_.size(); ++i) DisableComponent(*o->components_[i]);
  }
  for (auto& o : order) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.created_ && !c.IsDestroyed()) HandlerCalls::Destroy(c);
    }
  }
  // Detach the whole hierarchy from its parent or scene, then let go of every object.
  if (Transform* parent = root.transform_->parent_) {
    std::erase(parent->children_, root.transform_);
    root.transform_->parent_ = nullptr;
    root.transform_->InvalidateWorld();
  } else {
    RemoveRoot(root);
  }
  for (auto& o : order) {
    for (auto& c : o->components_) {
      c->StopAllRoutines();
      Delist(*c);
      c->MarkDestroyed();
    }
    o->MarkDestroyed();
    o->activeInHierarchy_ = false;
    auto components = std::move(o->components_);  // ends the owner/component cycle
    o->components_.clear();
    ++o->componentsVersion_;
    if (o->visibilityListeners_ > 0) ++SceneObject::visibilityListenerChanges_;
    o->visibilityListeners_ = 0;
    std::size_t index = o->registryIndex_;
    if (index < objects_.size() && objects_[index].get() == o.get()) {
      objects_[index] = std::move(objects_.back());
      objects_[index]->registryIndex_ = index;
      objects_.pop_back();
    }
    components.clear();
  }
}

void Engine::DontDestroyOnLoad(SceneObject& object) {
  SceneObject* root = &object;
  while (Transform* parent = root->transform_->parent_) root = &parent->GetSceneObject();
  if (root != &object) Log::Warning("DontDestroyOnLoad works on top-level objects; its root is kept instead");
  if (root->scene_ == persistentScene_) return;
  RemoveRoot(*root);
  AddRoot(*root, persistentScene_);
}

void Engine::ForEachObject(const std::function<bool(SceneObject&)>& visit, bool includeInactive) const {
  std::function<bool(SceneObject&)> walk = [&](SceneObject& o) {
    if (o.IsDestroyed()) return true;
    if (!includeInactive && !o.activeInHierarchy_) return true;
    if (!visit(o)) return false;
    for (Transform* child : o.transform_->children_)
      if (!walk(child->GetSceneObject())) return false;
    return true;
  };
  std::vector<int> handles = openScenes_;
  handles.push_back(persistentScene_.Handle());
  for (int handle : handles) {
    SceneData* data = FindSceneData(handle);
    for (SceneObject* root : data->LiveRoots())
      if (!walk(*root)) return;
  }
}

void Engine::SetPaused(bool paused) {
  paused_ = paused;
  for (const auto& o : std::vector<std::shared_ptr<SceneObject>>(objects_))
    for (const auto& c : std::vector<std::shared_ptr<Component>>(o->components_))
      if (c->live_) HandlerCalls::ApplicationPause(*c, paused);
}

void Engine::SetFocused(bool focused) {
  for (const auto& o : std::vector<std::shared_ptr<SceneObject>>(objects_))
    for (const auto& c : std::vector<std::shared_ptr<Component>>(o->components_))
      if (c->live_) HandlerCalls::ApplicationFocus(*c, focused);
}

// ---------------------------------------------------------------- scenes

int Engine::NewSceneData(const std::string& name, int buildIndex) {
  auto data = std::make_unique<SceneData>();
  data->handle = static_cast<int>(scenes_.size()) + 1;
  data->name = name;
  data->buildIndex = buildIndex;
  scenes_.push_back(std::move(data));
  return scenes_.back()->handle;
}

SceneData* Engine::FindSceneData(int handle) const {
  if (handle <= 0 || handle > static_cast<int>(scenes_.size())) return nullptr;
  return scenes_[static_cast<std::size_t>(handle - 1)].get();
}

std::vector<Scene> Engine::OpenScenes() const {
  std::vector<Scene> out;
  out.reserve(openScenes_.size());
  for (int handle : openScenes_) out.emplace_back(handle);
  return out;
}

AsyncOperation Engine::LoadSceneAsync(const std::string& name, LoadMode mode) {
  auto entry = std::find_if(sceneRegistry_.begin(), sceneRegistry_.end(),
                            [&](const SceneEntry& e) { return e.name == name; });
  if (entry == sceneRegistry_.end()) {
    Log::Errorf("scene '{}' is not in the build; its load never completes", name);
    return AsyncOperation();
  }
  int handle = NewSceneData(entry->name, entry->buildIndex);
  openScenes_.push_back(handle);  // listed at once, built in the next scene phase
  AsyncOperation op;
  sceneOps_.push_back({true, handle, mode, op});
  Log::Debugf("scene '{}' requested ({})", name, ModeName(mode));
  return op;
}

AsyncOperation Engine::LoadSceneAsync(int buildIndex, LoadMode mode) {
  auto entry = std::find_if(sceneRegistry_.begin(), sceneRegistry_.end(),
                            [&](const SceneEntry& e) { return e.buildIndex == buildIndex; });
  if (entry == sceneRegistry_.end()) {
    Log::Errorf("no scene has build index {}; its load never completes", buildIndex);
    return AsyncOperation();
  }
  return LoadSceneAsync(entry->name, mode);
}

AsyncOperation Engine::UnloadSceneAsync(const std::string& name) {
  for (int handle : openScenes_)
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
  sceneOps_.push_back({false, data->handle, LoadMode::Additive, op});
  return op;
}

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
    Trace::Write("scene-active", {{"previous", previous.Handle() ? previous.Name() : ""}, {"scene", next.Name()}});
  activeSceneChanged.Raise(previous, next);
}

void Engine::BuildScene(SceneData& data, LoadMode mode) {
  Scene scene(data.handle);
  auto entry = std::find_if(sceneRegistry_.begin(), sceneRegistry_.end(),
                            [&](const SceneEntry& e) { return e.name == data.name; });
  Scene outer = buildingScene_;
  buildingScene_ = scene;
  BeginConstruction();
  try {
    if (entry != sceneRegistry_.end() && entry->builder) entry->builder(scene);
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
  for (SceneObject* root : data.LiveRoots()) DestroyHierarchy(*root);
  CompactRoots(data);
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
  std::erase(openScenes_, data.handle);
  Scene scene(data.handle);
  if (activeScene_ == scene && !replacingScenes_) {
    Scene next;
    for (int handle : openScenes_) {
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

std::vector<SceneObject*> SceneData::LiveRoots() const {
  std::vector<SceneObject*> out;
  out.reserve(roots.size());
  for (SceneObject* o : roots)
    if (o != nullptr) out.push_back(o);
  return out;
}

void Engine::AddRoot(SceneObject& object, Scene scene) {
  object.scene_ = scene;
  if (SceneData* data = FindSceneData(scene.Handle())) {
    object.rootIndex_ = data->roots.size();
    data->roots.push_back(&object);
  }
}

void Engine::RemoveRoot(SceneObject& object) {
  SceneData* data = FindSceneData(object.scene_.Handle());
  if (data == nullptr) return;
  if (object.rootIndex_ < data->roots.size() && data->roots[object.rootIndex_] == &object) {
    data->roots[object.rootIndex_] = nullptr;
    data->rootsDirty = true;
  }
}

void Engine::CompactRoots(SceneData& data) {
  if (!data.rootsDirty) return;
  std::size_t out = 0;
  for (SceneObject* o : data.roots) {
    if (o == nullptr) continue;
    o->rootIndex_ = out;
    data.roots[out++] = o;
  }
  data.roots.resize(out);
  data.rootsDirty = false;
}

// ---------------------------------------------------------------- shutdown

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Shutdown();
  for (const auto& o : std::vector<std::shared_ptr<SceneObject>>(objects_))
    for (const auto& c : std::vector<std::shared_ptr<Component>>(o->components_))
      if (c->live_) HandlerCalls::Quit(*c);
  // Waiting work unwinds while the objects it uses still exist...
  for (int round = 0; round < 3 && scheduler_.AbandonAll() > 0; ++round) {
  }
  std::vector<int> handles = openScenes_;
  handles.push_back(persistentScene_.Handle());
  for (int handle : handles) {
    SceneData* data = FindSceneData(handle);
    for (SceneObject* root : data->LiveRoots()) DestroyHierarchy(*root);
  }
  while (!objects_.empty()) DestroyHierarchy(*objects_.back());
  detail::FlushStoppedRoutines();
  // ...and what the destruction handlers started unwinds too.
  for (int round = 0; round < 3 && scheduler_.AbandonAll() > 0; ++round) {
  }
  detail::FlushStoppedRoutines();
  systems_.clear();
  Input::Reset();
}

// ---------------------------------------------------------------- handler errors

void HandlerCalls::Report(Component& c, std::string_view handler, std::string_view what) {
  Log::Errorf("{}.{} on '{}' failed: {}", c.TypeName(), handler, c.GetSceneObject().Name(), what);
}

// ---------------------------------------------------------------- scheduler access

namespace detail {
Scheduler& CurrentScheduler() { return Engine::Current().GetScheduler(); }
std::int64_t CurrentFrame() { return Engine::HasCurrent() ? Engine::Current().GetTime().frameCount : 0; }
double ScaledNow() { return Time::TimeD(); }
double RealNow() { return Time::realtimeSinceStartup(); }
}  // namespace detail

}  // namespace engine
