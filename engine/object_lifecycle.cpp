/*
 * Carries scene objects and their components from creation to destruction and calls their handlers
 * in a set order. A component is created, enabled, queued for its start and, once started,
 * enlisted in the fixed, update and late lists that WalkList runs. A change of activity first
 * settles the flags of the whole hierarchy and only then calls handlers, which may change the
 * scene again. Destroy only queues its target; RunDeferredDestruction does the work and must run
 * outside the list walks, which hold raw pointers.
 */
#include "engine/object_lifecycle.h"

#include <functional>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/scene/handler_calls.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene_registry.h"

namespace engine {

namespace {
// `list`: 0 fixed, 1 update, 2 late, as ObjectLifecycle numbers its lists.
bool Lacks(const Component& c, int list) {
  switch (list) {
    case 0:
      return HandlerCalls::LacksFixedUpdate(c);
    case 1:
      return HandlerCalls::LacksUpdate(c);
    default:
      return HandlerCalls::LacksLateUpdate(c);
  }
}
}  // namespace

ObjectLifecycle::ObjectLifecycle(SceneRegistry& scenes) : scenes_(scenes) {}

// ---------------------------------------------------------------- the per-frame lists

void ObjectLifecycle::StartQueued() {
  // Start handlers may queue more components; with the queue swapped out, those land in
  // startQueue_ and wait for the next call.
  startScratch_.swap(startQueue_);
  for (auto& ref : startScratch_) {
    Component* c = ref.Get();
    if (c == nullptr || c->IsDestroyed()) continue;
    c->startQueued_ = false;
    if (!c->live_ || c->started_) continue;  // disabled before its turn: it waits for enabling
    // Set before the handler: if Start turns the component off and on again, Enlist puts it in the
    // lists instead of queueing a second start.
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

// Handlers may enlist and delist while this runs. Removal leaves a null in place, so indices hold,
// and CompactList closes the gaps at the end.
template <ObjectLifecycle::List list>
void ObjectLifecycle::WalkList() {
  auto& components = lists_[list];
  walking_[list] = true;
  // Components enlisted during the walk are appended and wait for the next walk.
  for (std::size_t i = 0, n = components.size(); i < n; ++i) {
    Component* c = components[i];
    if (c == nullptr) continue;
    if constexpr (list == kFixedList) {
      HandlerCalls::FixedUpdate(*c);
    } else if constexpr (list == kUpdateList) {
      HandlerCalls::Update(*c);
    } else {
      HandlerCalls::LateUpdate(*c);
    }
    // Asked again after the call, so a component that now reports no handler for this list stops
    // being visited.
    if (Lacks(*c, list)) RemoveFromList(*c, list);
  }
  walking_[list] = false;
  CompactList(list);
}

template void ObjectLifecycle::WalkList<ObjectLifecycle::kFixedList>();
template void ObjectLifecycle::WalkList<ObjectLifecycle::kUpdateList>();
template void ObjectLifecycle::WalkList<ObjectLifecycle::kLateList>();

// A slot of -1 means the component is not in that list; adding it a second time does nothing.
void ObjectLifecycle::AddToList(Component& c, int list) {
  if (c.slots_[list] >= 0 || Lacks(c, list)) return;
  c.slots_[list] = static_cast<int>(lists_[list].size());
  lists_[list].push_back(&c);
}

void ObjectLifecycle::RemoveFromList(Component& c, int list) {
  int slot = c.slots_[list];
  if (slot < 0) return;
  lists_[list][static_cast<std::size_t>(slot)] = nullptr;
  c.slots_[list] = -1;
  listDirty_[list] = true;
}

// Order is kept: [A, null, C] becomes [A, C] and C's slot goes from 2 to 1. During a walk it does
// nothing, since moving entries would make the loop skip some.
void ObjectLifecycle::CompactList(int list) {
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

void ObjectLifecycle::Enlist(Component& c) {
  if (!c.started_) {
    QueueStart(c);
    return;
  }
  AddToList(c, kFixedList);
  AddToList(c, kUpdateList);
  AddToList(c, kLateList);
}

void ObjectLifecycle::Delist(Component& c) {
  for (int list = 0; list < 3; ++list) RemoveFromList(c, list);
}

void ObjectLifecycle::QueueStart(Component& c) {
  if (c.startQueued_) return;
  c.startQueued_ = true;
  startQueue_.emplace_back(&c);
}

// ---------------------------------------------------------------- coming alive, going quiet

void ObjectLifecycle::DisableComponent(Component& c) {
  if (!c.live_) return;
  // Cleared first, so a handler that disables the component again does not cause a second Disable
  // call.
  c.live_ = false;
  HandlerCalls::Disable(c);
  Delist(c);
  c.StopAllRoutines();
}

// Under an inactive owner nothing happens yet; RunActivation makes the creation call once the
// owner becomes active.
void ObjectLifecycle::ComponentAttached(EngineKey, Component& c) {
  SceneObject& owner = c.GetSceneObject();
  if (!owner.activeInHierarchy_) return;
  c.created_ = true;
  HandlerCalls::Create(c);
  // The creation handler may have enabled the component itself or deactivated its owner, so the
  // conditions are checked anew.
  if (c.enabled_ && !c.live_ && owner.activeInHierarchy_ && !c.IsDestroyed()) {
    c.live_ = true;
    HandlerCalls::Enable(c);
    if (c.live_) Enlist(c);
  }
}

void ObjectLifecycle::EnabledChanged(EngineKey, Component& c) {
  SceneObject& owner = c.GetSceneObject();
  if (c.enabled_) {
    // Enabling must not come before creation; for an uncreated component, ComponentAttached or
    // RunActivation looks at enabled_ after creating it.
    if (owner.activeInHierarchy_ && c.created_ && !c.live_ && !c.IsDestroyed()) {
      c.live_ = true;
      HandlerCalls::Enable(c);
      if (c.live_) Enlist(c);
    }
  } else {
    DisableComponent(c);
  }
}

// Sets flags and collects what changed, parents before children; no handler runs here. A child's
// state depends on its parent's flag, so an unchanged object ends the descent.
void ObjectLifecycle::UpdateActiveInHierarchy(SceneObject& o, std::vector<SceneObject*>& on,
                                              std::vector<SceneObject*>& off) {
  const Transform* parent = o.transform_->parent_;
  bool active =
      o.activeSelf_ && !o.suspended_ && (parent == nullptr || parent->GetSceneObject().activeInHierarchy_);
  if (active == o.activeInHierarchy_) return;
  o.activeInHierarchy_ = active;
  (active ? on : off).push_back(&o);
  for (Transform* child : o.transform_->children_) UpdateActiveInHierarchy(child->GetSceneObject(), on, off);
}

// A handler may cause another refresh while this one goes through its lists, so each nesting depth
// has its own ActiveChange: the outer call uses entry 0, one inside it entry 1. The entries are
// held by pointer, so growing the vector does not move them.
void ObjectLifecycle::RefreshActive(SceneObject& from) {
  if (activeDepth_ == activeChanges_.size()) activeChanges_.push_back(std::make_unique<ActiveChange>());
  ActiveChange& change = *activeChanges_[activeDepth_++];
  struct Leave {
    std::size_t& depth;
    ~Leave() { --depth; }
  } leave{activeDepth_};
  change.on.clear();
  change.off.clear();
  UpdateActiveInHierarchy(from, change.on, change.off);
  if (!change.off.empty()) RunDeactivation(change.off);
  if (!change.on.empty()) RunActivation(change.on);
}

void ObjectLifecycle::RunActivation(const std::vector<SceneObject*>& becameActive) {
  // Every creation handler first, then every enable handler, both in hierarchy order.
  for (SceneObject* o : becameActive) {
    // Handlers can attach components and so grow the vector; an index stays valid where an
    // iterator might not.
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

void ObjectLifecycle::RunDeactivation(const std::vector<SceneObject*>& becameInactive) {
  for (SceneObject* o : becameInactive) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      DisableComponent(c);
      // DisableComponent returns early for a component that is not live, and its routines must
      // stop too.
      c.StopAllRoutines();
    }
  }
}

void ObjectLifecycle::ActiveChanged(EngineKey, SceneObject& object) {
  RefreshActive(object);
}

void ObjectLifecycle::Reparented(EngineKey, SceneObject& object) {
  RefreshActive(object);
}

// Constructions nest: Create adds new objects to the innermost batch and marks them suspended
// until its EndConstruction.
void ObjectLifecycle::BeginConstruction() {
  constructing_.emplace_back();
}

void ObjectLifecycle::EndConstruction() {
  if (constructing_.empty()) throw std::logic_error("EndConstruction without BeginConstruction");
  // Taken off the stack before handlers run, so objects they create do not join this batch.
  auto built = std::move(constructing_.back());
  constructing_.pop_back();
  // All are released before any is evaluated, since one may be the parent of another. An object
  // already reached through its parent is unchanged on its own turn and is not listed twice.
  for (SceneObject* o : built) o->suspended_ = false;
  std::vector<SceneObject*> on, off;
  for (SceneObject* o : built) {
    if (!o->IsDestroyed()) UpdateActiveInHierarchy(*o, on, off);
  }
  if (!on.empty()) RunActivation(on);
}

// Works on copies of both lists, so a handler may add or remove entries. live_ is read just before
// each call, so a component disabled by an earlier handler is skipped.
void ObjectLifecycle::RaiseQuit() {
  for (const auto& o : std::vector<std::shared_ptr<SceneObject>>(objects_))
    for (const auto& c : std::vector<std::shared_ptr<Component>>(o->components_))
      if (c->live_) HandlerCalls::Quit(*c);
}

void ObjectLifecycle::RaisePause(bool paused) {
  for (const auto& o : std::vector<std::shared_ptr<SceneObject>>(objects_))
    for (const auto& c : std::vector<std::shared_ptr<Component>>(o->components_))
      if (c->live_) HandlerCalls::ApplicationPause(*c, paused);
}

void ObjectLifecycle::RaiseFocus(bool focused) {
  for (const auto& o : std::vector<std::shared_ptr<SceneObject>>(objects_))
    for (const auto& c : std::vector<std::shared_ptr<Component>>(o->components_))
      if (c->live_) HandlerCalls::ApplicationFocus(*c, focused);
}

// ---------------------------------------------------------------- objects come and go

SceneObject* ObjectLifecycle::Create(std::string name, Scene scene) {
  auto object = std::make_shared<SceneObject>(std::move(name), scene);
  SceneObject* raw = object.get();
  raw->transform_->ownerStrong_ = object;
  raw->registryIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  scenes_.AddRoot({}, *raw, scene);
  if (!constructing_.empty()) {
    raw->suspended_ = true;
    constructing_.back().push_back(raw);
  } else {
    raw->activeInHierarchy_ = raw->activeSelf_;
  }
  return raw;
}

void ObjectLifecycle::Destroy(Object* object, double delaySeconds, double now) {
  if (object == nullptr || object->IsDestroyed()) return;
  if (delaySeconds > 0) {
    // Asked at time 10 with a delay of 0.5, it is due at 10.5 and falls to the first
    // RunDeferredDestruction at or after that.
    delayedDestroy_.push({now + delaySeconds, destroySeq_++, Ref<Object>(object)});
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

void ObjectLifecycle::RunDeferredDestruction(double now) {
  while (!delayedDestroy_.empty() && delayedDestroy_.top().due <= now) {
    destroyQueue_.push_back(delayedDestroy_.top().object);
    delayedDestroy_.pop();
  }
  // Destruction handlers may destroy more; those go in the same pass.
  while (!destroyQueue_.empty()) {
    // The queue is moved out, so requests made by handlers form a new batch for the outer loop.
    auto batch = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : batch)
      if (ref) DestroyNow(*ref.Get());
  }
  scenes_.CompactAllRoots();
}

void ObjectLifecycle::DestroyNow(Object& object) {
  // An object can be queued both directly and by delay, or have gone with its parent's hierarchy
  // earlier in the batch.
  if (object.IsDestroyed()) return;
  if (auto* o = dynamic_cast<SceneObject*>(&object)) {
    DestroyHierarchy(*o);
  } else if (auto* c = dynamic_cast<Component*>(&object)) {
    DestroyComponent(*c);
  } else {
    object.MarkDestroyed();
  }
}

void ObjectLifecycle::DestroyComponent(Component& c) {
  if (c.IsDestroyed()) return;
  // Erasing it from the owner's list below may drop the last other reference.
  auto keep = c.shared_from_this();
  DisableComponent(c);
  if (c.created_) HandlerCalls::Destroy(c);
  c.StopAllRoutines();
  Delist(c);
  c.MarkDestroyed();
  auto& list = c.GetSceneObject().components_;
  std::erase_if(list, [&](const std::shared_ptr<Component>& p) { return p.get() == &c; });
  ++c.GetSceneObject().componentsVersion_;
  if (c.hearsVisibility_ && --c.GetSceneObject().visibilityListeners_ == 0)
    ++SceneObject::visibilityListenerChanges_;
}

// Works in passes over the whole hierarchy: disable handlers, destroy handlers, then the teardown,
// so handlers still find the parent links in place. With A and B under R, and A1 under A, the
// order is A1, A, B, R.
void ObjectLifecycle::DestroyHierarchy(SceneObject& root) {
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
    // Makes Destroy calls from handlers on this object return early.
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
    scenes_.RemoveRoot({}, root);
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
      // The last object fills the gap: removing index 1 of 4 moves index 3 there, and its stored
      // index must follow. The order of objects_ is not kept.
      objects_[index] = std::move(objects_.back());
      objects_[index]->registryIndex_ = index;
      objects_.pop_back();
    }
    components.clear();
  }
}

// Goes on until the list is empty, so objects created by handlers on the way are destroyed too.
void ObjectLifecycle::DestroyAll() {
  while (!objects_.empty()) DestroyHierarchy(*objects_.back());
}

// Climbs to the top-level ancestor and moves that to the persistent scene's roots; one already
// there is left alone.
void ObjectLifecycle::DontDestroyOnLoad(SceneObject& object) {
  SceneObject* root = &object;
  while (Transform* parent = root->transform_->parent_) root = &parent->GetSceneObject();
  if (root != &object) Log::Warning("DontDestroyOnLoad works on top-level objects; its root is kept instead");
  if (root->scene_ == scenes_.Persistent()) return;
  scenes_.RemoveRoot({}, *root);
  scenes_.AddRoot({}, *root, scenes_.Persistent());
}

}  // namespace engine
