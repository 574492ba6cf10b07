/*
 * Boots the framework through engine start-up hooks. The subsystem hook resets the static state
 * and marks the boot as Starting; the hook before scene load creates the core object and
 * subscribes to scene loads. The next load creates the singletons, moves the state to Loaded and
 * requests the splash scene. Progress is kept in statics, so the reset has to come before any step
 * that writes them.
 */
#include "core/boot/vexa_game_core.h"

#include "core/boot/static_state.h"
#include "core/boot/vexa_log.h"
#include "core/deferred/vexa_coroutine_queue.h"
#include "core/deferred/vexa_coroutines.h"
#include "core/deferred/vexa_main_thread_dispatcher_play_mode.h"
#include "core/scenes/vexa_scene_manager.h"
#include "core/settings/vexa_game_settings.h"
#include "core/settings/vexa_game_settings_so.h"
#include "core/singletons/vexa_root_for_singletons.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/platform/application/application.h"
#include "engine/scene/hide_flags.h"
#include "engine/scene/scene_object.h"

namespace {
[[maybe_unused]] const bool kRegistered =
    (vexa_detail::RegisterStaticReset(&VexaGameCore::ResetStatics), true);
}  // namespace

void VexaGameCore::ResetStatics() {
  // Zero means there is no subscription. Without a current engine there is no event to unsubscribe
  // from, so the id is simply dropped.
  if (_sCoreLoadedSubscription != 0 && engine::Engine::HasCurrent())
    engine::Scenes::Loaded().Unsubscribe(_sCoreLoadedSubscription);
  _sCoreLoadedSubscription = 0;
  _sInstance.Reset();
  _sState = CoreState::Unknown;
  isDebugBuild = true;
}

void VexaGameCore::RegisterStartupHooks(engine::Engine& engine) {
  using engine::StartupHook;
  engine.AddStartupHook(StartupHook::SubsystemRegistration, &SubsystemRegistration);
  engine.AddStartupHook(StartupHook::AfterAssembliesLoaded, &AfterAssembliesLoaded);
  engine.AddStartupHook(StartupHook::BeforeSplashScreen, &BeforeSplashScreen);
  engine.AddStartupHook(StartupHook::BeforeSceneLoad, &BeforeSceneLoad);
  engine.AddStartupHook(StartupHook::AfterSceneLoad, &AfterSceneLoad);
}

// Null, with an error logged, until BeforeSceneLoad has created the object, so callers must check
// the result.
VexaGameCore* VexaGameCore::Instance() {
  if (!_sInstance) {
    engine::Log::Error("VexaGameCore Instance null");
    return nullptr;
  }
  return _sInstance.Get();
}

void VexaGameCore::OnCreate() {
  GetSceneObject().SetHideFlags(engine::HideFlags::DontSave);
}

// The field is written before the log and trace lines. SubsystemRegistration and ResetStatics
// write it directly, so their changes give no "State:" line.
void VexaGameCore::SetState(CoreState state) {
  _sState = state;
  Log(std::string("State:").append(ToString(state)));
  engine::Trace::Write("core", {{"state", ToString(state)}});
}

void VexaGameCore::Log(std::string_view message) {
  VexaLog::Log("#3399ff", "[Vexa] core", message);
}

void VexaGameCore::SubsystemRegistration() {
  // A process boots once; tests boot many engines in one process and start each from scratch.
  vexa_detail::ResetAllStatics();
  // Has to follow the reset, which puts isDebugBuild back to true.
  isDebugBuild = engine::Application::IsDebugBuild();
  Log("SubsystemRegistration");
  _sState = CoreState::Starting;  // directly: no "State:" line
  // Bypassing SetState also bypasses its trace record, so the record is written here.
  engine::Trace::Write("core", {{"state", ToString(_sState)}});
  // Must come after the reset, which would otherwise wipe the scene manager's freshly made tables.
  VexaSceneManager::Init();
}

void VexaGameCore::AfterAssembliesLoaded() {
  Log("AfterAssembliesLoaded");
}

void VexaGameCore::BeforeSplashScreen() {
  Log("BeforeSplashScreen");
}

void VexaGameCore::BeforeSceneLoad() {
  Log("BeforeSceneLoad");
  engine::SceneObject* object = engine::SceneObject::Create(kObjectName);
  _sInstance = object->AddComponent<VexaGameCore>();
  engine::DontDestroyOnLoad(*object);
  _sCoreLoadedSubscription = engine::Scenes::Loaded().Subscribe(&CoreLoaded);
}

void VexaGameCore::AfterSceneLoad() {
  Log("AfterSceneLoad");
}

void VexaGameCore::CoreLoaded(engine::Scene, engine::LoadMode) {
  // Unsubscribing comes before the splash load below; otherwise that load would call this handler
  // again, creating the systems and requesting the splash a second time.
  engine::Scenes::Loaded().Unsubscribe(_sCoreLoadedSubscription);  // runs exactly once
  InitSystems();
  VexaSceneManager::LoadAdditively(
      VexaGameSettingsSo::SplashScreenSceneName,
      [](engine::Scene splash) {
        Log(splash.Name() + "loaded");
        engine::Scenes::SetActive(splash);
      },
      false);
}

// The root comes first because the dispatcher is parented to it. Loaded is set last, so code
// polling the state does not see it until every system here has been created.
void VexaGameCore::InitSystems() {
  VexaRootForSingletons::Initialize();
  VexaMainThreadDispatcherPlayMode::Instance()->GetTransform().SetParent(
      VexaRootForSingletons::Instance.Get(), true);
  VexaCoroutines::Instantiate(true);
  VexaCoroutineQueue::Instantiate(true);
  VexaGameSettings::Instantiate(true);
  SetState(CoreState::Loaded);
}
