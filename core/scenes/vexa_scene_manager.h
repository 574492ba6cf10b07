#pragma once
// Additive scene loading and unloading by name. The boot scene stays open for the whole run; every
// other scene (splash, game, lobby, each level) is loaded on top of it and unloaded again here.
//
//   VexaSceneManager::LoadAdditively("Lobby", [](engine::Scene lobby) { ... }, true);
//   VexaSceneManager::Unload("Level_3", [] { ... });
//
// Requests for a scene that is already being loaded (or unloaded) join the one in flight: one engine
// operation, every requester called back in request order once it completes. Callbacks run inside
// the engine's scene notifications, or synchronously inside the request in two cases (the scene is
// already open and `notLoadIfLoaded` is set; the scene to unload is not open), so callers must
// allow both. A load the engine never completes (a scene name not in the build) never calls back.
//
// Main thread only. The tables are per process and reset with the framework's other statics.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/scene/scene.h"

class VexaSceneManager {
 public:
  VexaSceneManager() = delete;

  using LoadCallback = std::function<void(engine::Scene)>;
  using UnloadCallback = std::function<void()>;
  using SceneLoadHandler = std::function<void(const std::string& sceneName, engine::LoadMode mode)>;
  using SceneUnloadHandler = std::function<void(const std::string& sceneName)>;
  using ActiveSceneHandler = std::function<void(engine::Scene previous, engine::Scene next)>;

  // Subscribes to the current engine's scene-loaded, scene-unloaded and active-scene-changed
  // notifications (dropping any earlier subscription first, so calling it again is harmless).
  static void Init();

  // Loads `sceneName` additively. With `notLoadIfLoaded` and the scene already (fully) open, calls
  // `callback` at once with it and loads nothing; without it, an open scene is loaded a second time.
  // `callback` may be empty.
  static void LoadAdditively(const std::string& sceneName, LoadCallback callback, bool notLoadIfLoaded);

  // Unloads the first open scene named `sceneName`; a scene that is not open is not an error, the
  // callback runs at once. `callback` may be empty.
  static void Unload(const std::string& sceneName, UnloadCallback callback);
  static void Unload(engine::Scene scene, UnloadCallback callback);

  // The first fully loaded open scene named `sceneName` (exact, case-sensitive), in opening order.
  // A scene the engine still lists while it is being built does not count.
  static std::optional<engine::Scene> GetSceneIfOpen(const std::string& sceneName);

  // Raised for every scene the engine reports loaded (also ones nobody here requested, such as the
  // first scene), before the requesters of that scene are called back.
  static engine::SubscriptionId SubscribeSceneLoadCompleted(SceneLoadHandler handler);
  static void UnsubscribeSceneLoadCompleted(engine::SubscriptionId id);
  // Raised for every scene the engine reports unloaded, before its requesters are called back.
  static engine::SubscriptionId SubscribeSceneUnloadCompleted(SceneUnloadHandler handler);
  static void UnsubscribeSceneUnloadCompleted(engine::SubscriptionId id);
  // Raised whenever the engine's active scene changes (the previous one may be no scene).
  static engine::SubscriptionId SubscribeActiveSceneChanged(ActiveSceneHandler handler);
  static void UnsubscribeActiveSceneChanged(engine::SubscriptionId id);

  // Whether a load (unload) of `sceneName` has been started here and not reported complete yet.
  static bool IsLoadPending(const std::string& sceneName);
  static bool IsUnloadPending(const std::string& sceneName);

  static constexpr const char* kColor = "blue";
  static constexpr const char* kSystem = "[vexa] SceneManager";
};
