#pragma once
// A scene object: a named node of a scene with a transform and ordered components.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/type_name.h"
#include "engine/scene/component.h"
#include "engine/scene/hide_flags.h"
#include "engine/scene/scene.h"

namespace engine {

class Transform;

namespace detail {
// `c` as a T, or null. The component's own type is known by its type name (the same string for
// every component of one type), so a component of exactly type T is a pointer comparison; for the
// others, whether the type is a T (and where its T part lies) is learnt once per pair of types and
// thread with a dynamic_cast and then read from a small table. A dynamic_cast per component and
// call was most of the cost of looking components up in a frame.
template <class T>
T* ComponentAs(Component& c) {
  const std::string* type = &c.TypeName();
  if constexpr (std::is_base_of_v<Component, T>) {
    if (type == &engine::TypeName<T>()) return static_cast<T*>(&c);
    if constexpr (std::is_final_v<T>) return nullptr;
  }
  constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
  struct Known {
    const std::string* type = nullptr;
    std::ptrdiff_t offset = 0;  // from the component to its T part, or kNotA
  };
  thread_local Known known[32];
  Known& k = known[(reinterpret_cast<std::uintptr_t>(type) / alignof(std::string)) % 32];
  char* base = reinterpret_cast<char*>(&c);
  if (k.type != type) {
    T* t = dynamic_cast<T*>(&c);
    k = {type, t == nullptr ? kNotA : reinterpret_cast<char*>(t) - base};
  }
  return k.offset == kNotA ? nullptr : reinterpret_cast<T*>(base + k.offset);
}
}  // namespace detail

class SceneObject : public Object {
 public:
  // A new, active object at the top of the scene that is being built, else of the active scene
  // (before any scene is loaded: of the persistent scene).
  static SceneObject* Create(std::string name);
  // A new object at the top of `scene`.
  static SceneObject* Create(std::string name, Scene scene);

  Transform& GetTransform() const { return *transform_; }
  Scene GetScene() const;

  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer);
  HideFlags GetHideFlags() const { return hideFlags_; }
  void SetHideFlags(HideFlags flags) { hideFlags_ = flags; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Activating runs OnCreate (first time) and OnEnable of the hierarchy's components; deactivating
  // runs their OnDisable and stops their routines.
  void SetActive(bool active);

  // Adds a component. On an object active in the hierarchy its OnCreate and (if enabled) OnEnable
  // run before this returns; on an inactive one they wait for activation.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component), &engine::TypeName<T>(), HearsVisibility<T>());
    return raw;
  }

  // Whether a component of this object has OnBecameVisible or OnBecameInvisible of its own: the
  // renderer works out whether a camera sees it only for objects where someone listens.
  bool HasVisibilityListeners() const { return visibilityListeners_ > 0; }
  // Changes whenever any object gains its first visibility listener or loses its last.
  static std::uint64_t VisibilityListenerChanges() { return visibilityListenerChanges_; }

  // The first component of type T (disabled ones included), or null.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = detail::ComponentAs<T>(*c); t && !c->IsDestroyed()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = detail::ComponentAs<T>(*c); t && !c->IsDestroyed()) out.push_back(t);
    return out;
  }
  // This object, then its parents up to the root.
  template <class T>
  T* GetComponentInParent(bool includeInactive = true) const;
  // This object, then its children depth first. Inactive objects are skipped unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }
  // Changes whenever a component is added or removed: a lookup made while it stays the same holds.
  std::uint32_t ComponentsVersion() const { return componentsVersion_; }

  // Engine internals.
  SceneObject(std::string name, Scene scene);
  ~SceneObject() override;
  struct Internal;

 private:
  friend class Engine;
  friend class ObjectLifecycle;
  friend class SceneRegistry;
  friend class Transform;
  friend struct Internal;
  void Attach(std::shared_ptr<Component> component, const std::string* typeName, bool hearsVisibility);
  // True when T declares either visibility handler itself (or a base between it and Component
  // does). A handler declared protected or private cannot be named from here, which tells as well.
  template <class T>
  static constexpr bool HearsVisibility() {
    using Plain = void (Component::*)();
    if constexpr (
        !requires { &T::OnBecameVisible; } || !requires { &T::OnBecameInvisible; })
      return true;
    else
      return !std::is_same_v<decltype(&T::OnBecameVisible), Plain> ||
             !std::is_same_v<decltype(&T::OnBecameInvisible), Plain>;
  }
  template <class T, class Visit>
  bool VisitChildren(bool includeInactive, Visit&& visit) const;

  std::vector<std::shared_ptr<Component>> components_;  // [0] is the transform
  std::uint32_t componentsVersion_ = 0;
  int visibilityListeners_ = 0;  // components with a visibility handler of their own
  static inline std::uint64_t visibilityListenerChanges_ = 0;
  Transform* transform_ = nullptr;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  HideFlags hideFlags_ = HideFlags::None;
  Scene scene_;  // for top-level objects; children take their root's
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool suspended_ = false;  // under construction (instantiation, scene build): not yet active
  bool destroyQueued_ = false;
  std::size_t registryIndex_ = 0;  // position in the engine's list of live objects
  std::size_t rootIndex_ = 0;      // position among its scene's top-level objects, when top-level
};

}  // namespace engine

#include "engine/scene/transform.h"

namespace engine {

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* t = transform_; t != nullptr; t = t->Parent()) {
    const SceneObject& o = t->GetSceneObject();
    if (!includeInactive && !o.ActiveInHierarchy()) continue;
    if (T* found = o.GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T, class Visit>
bool SceneObject::VisitChildren(bool includeInactive, Visit&& visit) const {
  if (!includeInactive && !activeInHierarchy_) return true;
  if (!visit(*this)) return false;
  for (const Transform* child : transform_->Children())
    if (!child->GetSceneObject().VisitChildren<T>(includeInactive, visit)) return false;
  return true;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  VisitChildren<T>(includeInactive, [&](const SceneObject& o) {
    found = o.GetComponent<T>();
    return found == nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  VisitChildren<T>(includeInactive, [&](const SceneObject& o) {
    for (T* c : o.GetComponents<T>()) out.push_back(c);
    return true;
  });
  return out;
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return owner_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return owner_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
