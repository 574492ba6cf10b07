#pragma once
// The framework's boot. The engine starts it through its five start-up hooks, so no scene has to
// contain it: it records the build kind, prepares the scene manager, creates its own persistent
// object "[Vexa] GameCore", and once the first scene has loaded creates the singleton root with the
// core services under it and loads the splash scene additively.
//
// CoreState goes Unknown -> Starting (earliest hook) -> Loaded (first scene loaded, services up)
// and never back; the staged loader and the splash screen poll it every frame.
#include "core/boot/core_state.h"
#include "engine/core/ref.h"
#include "engine/engine.h"
#include "engine/scene/component.h"

class VexaGameCore : public engine::Component {
 public:
  static constexpr const char* kObjectName = "[Vexa] GameCore";

  // True until the earliest hook runs, then the engine's debug-build flag. The staged loader reads
  // it: whether its information lines are passed on and which debug tools it creates.
  static inline bool isDebugBuild = true;

  static CoreState State() { return _sState; }
  // The boot component; null (with an error line) before the before-first-scene hook.
  static VexaGameCore* Instance();

  // Registers the five hooks with the engine. Call before anything else registers at the earliest
  // hook: the services' start-up registrations rely on the boot having reset the framework.
  static void RegisterStartupHooks(engine::Engine& engine);

  // Back to the state of a process that has not booted (registered with the statics registry).
  static void ResetStatics();

 protected:
  void OnCreate() override;

 private:
  static void SetState(CoreState state);
  static void Log(std::string_view message);

  static void SubsystemRegistration();
  static void AfterAssembliesLoaded();
  static void BeforeSplashScreen();
  static void BeforeSceneLoad();
  static void AfterSceneLoad();
  static void CoreLoaded(engine::Scene scene, engine::LoadMode mode);
  static void InitSystems();

  static inline engine::Ref<VexaGameCore> _sInstance;
  static inline CoreState _sState = CoreState::Unknown;
  static inline engine::SubscriptionId _sCoreLoadedSubscription = 0;
};
