#pragma once
// Base of every service and manager of which one instance is expected: `T::Instance()` finds the
// one placed in a scene, or creates one on demand, and remembers it per type.
//
//   class KoUi : public VexaSingleton<KoUi> { ... };
//   KoUi::Instance()->OpenLobbyUi();
//
// Once the last instance of a type has been destroyed, or the application quits, the type counts
// as shutting down: `Instance()` warns and creates nothing (services torn down with their scene
// must not be resurrected by a late caller), until a new instance of it is enabled. Callers that may
// run during shutdown test `HasInstance()` first.
//
// Deriving types override the engine handlers (OnCreate, OnStart, OnEnable, OnDestroy, OnQuit) and
// say whether they call the base version; a creation handler that does not call it leaves the
// instance to be found by search on the first `Instance()` read.
#include <string>

#include "core/boot/static_state.h"
#include "core/boot/vexa_log.h"
#include "core/singletons/vexa_root_for_singletons.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/type_name.h"
#include "engine/engine.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

template <class T>
class VexaSingleton : public engine::Component {
 public:
  // The instance, found or created on demand; while shutting down, the remembered reference
  // (normally null) after a warning.
  static T* Instance() {
    Register();
    if (SApplicationIsQuitting) {
      engine::Log::Warning("Приложение закрывается!" + engine::TypeName<T>());
      return _sInstance.Get();
    }
    if (!_sInstance) {
      _sInstance = engine::FindFirstObjectOfType<T>();
      Instantiate(false);
    }
    return _sInstance.Get();
  }

  // A live instance is remembered and the type is not shutting down. Never creates anything.
  static bool HasInstance() { return !SApplicationIsQuitting && static_cast<bool>(_sInstance); }

  // True when no live instance is remembered. (Named apart from the per-object IsDestroyed() that
  // every engine object has, which a deriving component still calls on itself.)
  static bool InstanceIsDestroyed() { return !_sInstance; }

  // Creates the instance now unless a live one is remembered; `root` places it under the
  // singleton root ("[Vexa] Singletons"), otherwise it stays at the top of the active scene.
  static void Instantiate(bool root) {
    Register();
    if (_sInstance) return;
    engine::SceneObject* object = engine::SceneObject::Create(engine::TypeName<T>());
    T* created = object->AddComponent<T>();  // runs its creation and enable handlers now
    _sInstance = created;
    static_cast<VexaSingleton&>(*created).Instantiated();
    if (root && VexaRootForSingletons::Instance)
      object->GetTransform().SetParent(VexaRootForSingletons::Instance.Get(), true);
  }

  // How many times an instance was enabled minus how many were destroyed (for tests and tools).
  static int Count() { return _count; }

 protected:
  VexaSingleton() { Register(); }

  // Called once by Instantiate right after the framework created the instance.
  virtual void Instantiated() { VexaLog::Log(engine::ShortTypeName<T>(), "Instantiated"); }

  void OnCreate() override {
    if (!_sInstance) _sInstance = static_cast<T*>(this);
  }
  void OnStart() override {}
  void OnEnable() override {
    ++_count;
    SApplicationIsQuitting = false;
  }
  void OnDestroy() override {
    _sInstance.Reset();
    --_count;
    if (_count == 0) SApplicationIsQuitting = true;
  }
  void OnQuit() override {
    _sInstance.Reset();
    SApplicationIsQuitting = true;
  }

  static inline bool SApplicationIsQuitting = false;

 private:
  static void ResetStatics() {
    _sInstance.Reset();
    SApplicationIsQuitting = false;
    _count = 0;
  }
  static void Register() {
    [[maybe_unused]] static const bool registered = (vexa_detail::RegisterStaticReset(&ResetStatics), true);
  }

  static inline engine::Ref<T> _sInstance;
  static inline int _count = 0;
};
