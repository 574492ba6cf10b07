#include "core/scenes/vexa_scene_manager.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/boot/static_state.h"
#include "core/boot/vexa_log.h"
#include "engine/engine.h"

namespace {

// The subscription to one engine's scene notifications. The three engine handlers each hold the
// link; `g_link` only watches it, so it expires exactly when the engine that holds the handlers is
// gone (or they were unsubscribed). That tells a dead engine from a new one built at the same
// address, whose notifications must not be touched with our old ids.
struct EngineLink {
  engine::Engine* engine = nullptr;
  engine::SubscriptionId loaded = 0;
  engine::SubscriptionId unloaded = 0;
  engine::SubscriptionId activeChanged = 0;
};

struct State {
  std::weak_ptr<EngineLink> link;
  // One entry per scene whose load (unload) was started here and has not completed yet.
  std::map<std::string, std::vector<VexaSceneManager::LoadCallback>> loadSceneRequests;
  std::map<std::string, std::vector<VexaSceneManager::UnloadCallback>> unloadSceneCallbacks;
  engine::Event<const std::string&, engine::LoadMode> sceneLoadCompleted;
  engine::Event<const std::string&> sceneUnloadCompleted;
  engine::Event<engine::Scene, engine::Scene> activeSceneChanged;

  State() {
    // Each notification starts with one subscriber that does nothing, so raising never finds it
    // empty.
    sceneLoadCompleted.Subscribe([](const std::string&, engine::LoadMode) {});
    sceneUnloadCompleted.Subscribe([](const std::string&) {});
    activeSceneChanged.Subscribe([](engine::Scene, engine::Scene) {});
  }
};

State& S() {
  static State state;
  return state;
}

void Detach() {
  auto link = S().link.lock();
  if (!link) return;
  link->engine->sceneLoaded.Unsubscribe(link->loaded);
  link->engine->sceneUnloaded.Unsubscribe(link->unloaded);
  link->engine->activeSceneChanged.Unsubscribe(link->activeChanged);
  S().link.reset();
}

void ResetSceneManager() {
  Detach();
  S() = State();
}
[[maybe_unused]] const bool kRegistered = (vexa_detail::RegisterStaticReset(&ResetSceneManager), true);

// Runs one requester's callback; a failing one is reported and the other requesters still run.
template <class Callback, class... Args>
void RunCallback(const std::string& sceneName, const Callback& callback, Args... args) {
  if (!callback) return;
  try {
    callback(args...);
  } catch (const std::exception& e) {
    VexaLog::LogError(VexaSceneManager::kSystem,
                      "a callback for scene " + sceneName + " failed: " + e.what());
  } catch (...) {
    VexaLog::LogError(VexaSceneManager::kSystem, "a callback for scene " + sceneName + " failed");
  }
}

void OnSceneLoaded(engine::Scene scene, engine::LoadMode mode) {
  const std::string name = scene.Name();  // a copy: a callback may unload the scene
  S().sceneLoadCompleted.Raise(name, mode);
  auto entry = S().loadSceneRequests.find(name);
  if (entry == S().loadSceneRequests.end()) return;
  // The entry leaves the table before its callbacks run, so a callback that asks for this scene
  // again starts a new load instead of joining a list that is being walked.
  auto callbacks = std::move(entry->second);
  S().loadSceneRequests.erase(entry);
  for (const auto& callback : callbacks) RunCallback(name, callback, scene);
}

void OnSceneUnloaded(engine::Scene scene) {
  const std::string name = scene.Name();
  S().sceneUnloadCompleted.Raise(name);
  auto entry = S().unloadSceneCallbacks.find(name);
  if (entry == S().unloadSceneCallbacks.end()) return;
  auto callbacks = std::move(entry->second);
  S().unloadSceneCallbacks.erase(entry);
  for (const auto& callback : callbacks) RunCallback(name, callback);
}

void OnActiveSceneChanged(engine::Scene previous, engine::Scene next) {
  VexaLog::Log(VexaSceneManager::kColor, VexaSceneManager::kSystem,
               "Change:" + previous.Name() + " to:" + next.Name());
  S().activeSceneChanged.Raise(previous, next);
}

void Attach() {
  Detach();
  auto link = std::make_shared<EngineLink>();
  engine::Engine& current = engine::Engine::Current();
  link->engine = &current;
  link->loaded = current.sceneLoaded.Subscribe([link](engine::Scene scene, engine::LoadMode mode) {
    (void)link;
    OnSceneLoaded(scene, mode);
  });
  link->unloaded = current.sceneUnloaded.Subscribe([link](engine::Scene scene) {
    (void)link;
    OnSceneUnloaded(scene);
  });
  link->activeChanged =
      current.activeSceneChanged.Subscribe([link](engine::Scene previous, engine::Scene next) {
        (void)link;
        OnActiveSceneChanged(previous, next);
      });
  S().link = link;
}

// Requests made without Init (a test, a tool) still get their callbacks: the first request against
// an engine subscribes to it.
void EnsureAttached() {
  auto link = S().link.lock();
  if (!link || link->engine != &engine::Engine::Current()) Attach();
}

}  // namespace

void VexaSceneManager::Init() {
  Attach();
  VexaLog::Log(kColor, kSystem, "init");
}

std::optional<engine::Scene> VexaSceneManager::GetSceneIfOpen(const std::string& sceneName) {
  for (engine::Scene scene : engine::Scenes::Open())
    if (scene.IsLoaded() && scene.Name() == sceneName) return scene;
  return std::nullopt;
}

void VexaSceneManager::LoadAdditively(const std::string& sceneName, LoadCallback callback,
                                      bool notLoadIfLoaded) {
  EnsureAttached();
  if (notLoadIfLoaded) {
    if (auto open = GetSceneIfOpen(sceneName)) {
      if (callback) callback(*open);
      return;
    }
  }
  auto& requests = S().loadSceneRequests;
  if (auto entry = requests.find(sceneName); entry != requests.end()) {
    if (callback) entry->second.push_back(std::move(callback));
    return;
  }
  auto& list = requests[sceneName];
  if (callback) list.push_back(std::move(callback));
  engine::Scenes::LoadAsync(sceneName, engine::LoadMode::Additive);
}

void VexaSceneManager::Unload(const std::string& sceneName, UnloadCallback callback) {
  EnsureAttached();
  auto& pending = S().unloadSceneCallbacks;
  if (auto entry = pending.find(sceneName); entry != pending.end()) {
    if (callback) entry->second.push_back(std::move(callback));
    return;
  }
  if (auto open = GetSceneIfOpen(sceneName)) {
    auto& list = pending[sceneName];
    if (callback) list.push_back(std::move(callback));
    // The very scene found (a copy still being built later in the list is left alone).
    engine::Scenes::UnloadAsync(*open);
    return;
  }
  if (callback) callback();
}

void VexaSceneManager::Unload(engine::Scene scene, UnloadCallback callback) {
  Unload(scene.Name(), std::move(callback));
}

engine::SubscriptionId VexaSceneManager::SubscribeSceneLoadCompleted(SceneLoadHandler handler) {
  return S().sceneLoadCompleted.Subscribe(std::move(handler));
}
void VexaSceneManager::UnsubscribeSceneLoadCompleted(engine::SubscriptionId id) {
  S().sceneLoadCompleted.Unsubscribe(id);
}
engine::SubscriptionId VexaSceneManager::SubscribeSceneUnloadCompleted(SceneUnloadHandler handler) {
  return S().sceneUnloadCompleted.Subscribe(std::move(handler));
}
void VexaSceneManager::UnsubscribeSceneUnloadCompleted(engine::SubscriptionId id) {
  S().sceneUnloadCompleted.Unsubscribe(id);
}
engine::SubscriptionId VexaSceneManager::SubscribeActiveSceneChanged(ActiveSceneHandler handler) {
  return S().activeSceneChanged.Subscribe(std::move(handler));
}
void VexaSceneManager::UnsubscribeActiveSceneChanged(engine::SubscriptionId id) {
  S().activeSceneChanged.Unsubscribe(id);
}

bool VexaSceneManager::IsLoadPending(const std::string& sceneName) {
  return S().loadSceneRequests.contains(sceneName);
}
bool VexaSceneManager::IsUnloadPending(const std::string& sceneName) {
  return S().unloadSceneCallbacks.contains(sceneName);
}
