#pragma once
// A component: behaviour attached to a scene object. The engine calls its handlers:
//
//   OnCreate       once, when the component exists on an object active in the hierarchy
//   OnEnable       each time it becomes enabled and active (right after OnCreate the first time)
//   OnStart        once, at the start of the next fixed or update phase, before its first step
//   OnFixedUpdate  every fixed step (0.02 s of game time)
//   OnUpdate       every frame
//   OnLateUpdate   every frame, after every OnUpdate
//   OnDisable      each time it stops being enabled and active (also before destruction)
//   OnDestroy      once, when it is destroyed (if OnCreate ran)
//   OnQuit         once, when the application quits, before everything is destroyed
//
// Components that do not override OnFixedUpdate, OnUpdate or OnLateUpdate are never visited for
// them (the base versions tell the engine so; an override must not call them).
// An exception escaping a handler is written to the error channel and the frame goes on.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
struct Collision;
class Engine;
class HandlerCalls;

class Component : public Object {
 public:
  SceneObject& GetSceneObject() const { return *owner_; }
  Transform& GetTransform() const;
  // The type's fully qualified name, namespaces joined with ".".
  const std::string& TypeName() const { return *typeName_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  bool IsActiveAndEnabled() const { return live_ && !IsDestroyed(); }

  // Shorthands for the same calls on the scene object.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = true) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  const std::string& Tag() const;
  bool CompareTag(std::string_view tag) const;

  // Routines hosted by this component. Starting one runs it at once up to its first wait. A
  // component whose object is inactive cannot start routines (an error line says so).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();
  int RunningRoutineCount() const;

 protected:
  Component() = default;

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnFixedUpdate() { missing_ |= kFixedBit; }
  virtual void OnUpdate() { missing_ |= kUpdateBit; }
  virtual void OnLateUpdate() { missing_ |= kLateBit; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnQuit() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}

  // Physics: contacts need a rigid body on at least one side; triggers are colliders so marked.
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  // Rendering: the object's renderer came into or left some camera's view.
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}

 private:
  friend class SceneObject;
  friend class Engine;
  friend class ObjectLifecycle;
  friend class HandlerCalls;

  static constexpr unsigned kFixedBit = 1, kUpdateBit = 2, kLateBit = 4;

  SceneObject* owner_ = nullptr;
  // Keeps the owner's memory while the component's does (a task may outlive both); the owner lets
  // go of its components when it is destroyed, which ends the cycle.
  std::shared_ptr<SceneObject> ownerStrong_;
  const std::string* typeName_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;          // OnCreate ran
  bool live_ = false;             // OnEnable ran and OnDisable has not run since
  bool started_ = false;          // OnStart ran
  bool startQueued_ = false;      // waiting for OnStart
  bool destroyQueued_ = false;    // Destroy was called on it
  unsigned missing_ = 0;          // per-frame handlers the type does not have
  bool hearsVisibility_ = false;  // the type has OnBecameVisible or OnBecameInvisible of its own
  int slots_[3] = {-1, -1, -1};   // positions in the engine's fixed, update and late lists
  std::vector<std::shared_ptr<detail::RoutineControl>> routines_;
};

}  // namespace engine
