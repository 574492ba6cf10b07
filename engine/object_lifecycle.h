#pragma once
// The life of scene objects and components: every live object, creation and enable handlers when
// objects come alive, first-frame handlers, the lists of components that have per-frame handlers,
// disabling, and destruction at the end of the frame (or after a delay of scaled time).
//
// The engine drives it from its frame; scene objects, components and transforms report what
// happens to them through the hooks below, which take an EngineKey that only they can make.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/engine_key.h"
#include "engine/scene/scene.h"

namespace engine {

class Component;
class Object;
class SceneObject;
class SceneRegistry;
class Transform;
struct SceneData;

class ObjectLifecycle {
 public:
  explicit ObjectLifecycle(SceneRegistry& scenes);
  ObjectLifecycle(const ObjectLifecycle&) = delete;
  ObjectLifecycle& operator=(const ObjectLifecycle&) = delete;

  // ---- hooks for SceneObject, Component and Transform
  void ComponentAttached(EngineKey, Component& component);
  void ActiveChanged(EngineKey, SceneObject& object);
  void EnabledChanged(EngineKey, Component& component);
  void Reparented(EngineKey, SceneObject& object);

  std::size_t ObjectCount() const { return objects_.size(); }

 private:
  friend class Engine;

  // The per-frame handler lists, walked in the fixed, update and late phases.
  enum List { kFixedList = 0, kUpdateList = 1, kLateList = 2 };

  struct DelayedDestroy {
    double due;
    std::uint64_t seq;
    Ref<Object> object;
    bool operator>(const DelayedDestroy& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };

  // ---- for the engine
  SceneObject* Create(std::string name, Scene scene);
  // `now` is the scaled game time; a delay counts from it.
  void Destroy(Object* object, double delaySeconds, double now);
  void DontDestroyOnLoad(SceneObject& object);
  void BeginConstruction();
  void EndConstruction();
  // First-frame handlers due.
  void RunPendingStarts() {
    if (!startQueue_.empty()) StartQueued();
  }
  // The per-frame handlers of every component on the list.
  void RunFixedHandlers() { WalkList<kFixedList>(); }
  void RunUpdateHandlers() { WalkList<kUpdateList>(); }
  void RunLateHandlers() { WalkList<kLateList>(); }
  // One walk per list, each made for its list: the per-component work has no branch on the list.
  template <List list>
  void WalkList();
  // What is due by `now` (scaled game time) and everything destroyed this frame.
  void RunDeferredDestruction(double now);
  void DestroyHierarchy(SceneObject& root);
  void DestroyAll();  // what is left at shutdown, after the scenes went
  void RaiseQuit();
  void RaisePause(bool paused);
  void RaiseFocus(bool focused);

  // ---- the steps of a life
  void StartQueued();
  void RefreshActive(SceneObject& from);
  void RunActivation(const std::vector<SceneObject*>& becameActive);
  void RunDeactivation(const std::vector<SceneObject*>& becameInactive);
  void Enlist(Component& c);
  void Delist(Component& c);
  void QueueStart(Component& c);
  void DisableComponent(Component& c);
  void DestroyNow(Object& object);
  void DestroyComponent(Component& c);
  void UpdateActiveInHierarchy(SceneObject& object, std::vector<SceneObject*>& on,
                               std::vector<SceneObject*>& off);
  void AddToList(Component& c, int list);
  void RemoveFromList(Component& c, int list);
  void CompactList(int list);

  SceneRegistry& scenes_;
  std::vector<std::shared_ptr<SceneObject>> objects_;  // every live object; index in the object
  std::vector<std::vector<SceneObject*>> constructing_;
  std::vector<Component*> lists_[3];  // fixed, update, late
  bool listDirty_[3] = {false, false, false};
  bool walking_[3] = {false, false, false};
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<Component>> startScratch_;
  std::vector<Ref<Object>> destroyQueue_;
  std::priority_queue<DelayedDestroy, std::vector<DelayedDestroy>, std::greater<>> delayedDestroy_;
  std::uint64_t destroySeq_ = 0;
  // The objects an activity change turned on and off, kept from one change to the next so that
  // toggling objects allocates nothing once the lists have grown. A handler may change activity
  // again while a change runs: each depth has lists of its own (held by pointer, so a deeper change
  // growing this list leaves the outer lists where they are).
  struct ActiveChange {
    std::vector<SceneObject*> on, off;
  };
  std::vector<std::unique_ptr<ActiveChange>> activeChanges_;
  std::size_t activeDepth_ = 0;
};

}  // namespace engine
