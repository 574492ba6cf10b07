/*
 * Drives start-up as a chain in which the work of one stage ends by writing the next, up to
 * Loaded. OnUpdate waits in Unknown until the core and the settings are ready and then enters the
 * first stage. From there State(value) logs, stores and traces the stage and starts its work,
 * which either runs at once or is a task spread over frames. Factories and actions in the static
 * lists are used when their stage comes, so they have to be registered before it.
 */
#include "core/loading/vexa_loader.h"

#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "core/boot/static_state.h"
#include "core/boot/vexa_game_core.h"
#include "core/boot/vexa_log.h"
#include "core/deferred/vexa_coroutines.h"
#include "core/scenes/vexa_scene_manager.h"
#include "core/settings/vexa_game_settings.h"
#include "core/singletons/vexa_root_for_singletons.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/engine.h"
#include "engine/save/save_store.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/task/waits.h"

namespace {
constexpr std::string_view kInfoColor = "#1a73a3";
constexpr std::string_view kInfoTag = "[Vexa] loading: ";
constexpr std::string_view kErrorTag = "[Vexa] loading error: ";

// Hands ResetStatics to the boot's reset list while the program's statics are initialised; the
// comma expression yields true only to give the constant a value.
[[maybe_unused]] const bool kRegistered = (vexa_detail::RegisterStaticReset(&VexaLoader::ResetStatics), true);
}  // namespace

std::string_view ToString(VexaLoaderState state) {
  switch (state) {
    case VexaLoaderState::Unknown:
      return "Unknown";
    case VexaLoaderState::LoadingSaveLoad:
      return "LoadingSaveLoad";
    case VexaLoaderState::LoadingAnalytics:
      return "LoadingAnalytics";
    case VexaLoaderState::LoadingDebugUi:
      return "LoadingDebugUi";
    case VexaLoaderState::LoadingAdditionalSystems:
      return "LoadingAdditionalSystems";
    case VexaLoaderState::LoadingAfterSplashScene:
      return "LoadingAfterSplashScene";
    case VexaLoaderState::Loaded:
      return "Loaded";
  }
  return "?";
}

// Makes a new factory list, so that registering works again after RunAnalytics has taken the old
// one, and empties both action lists. Whatever was registered before this call is lost.
void VexaLoader::ResetStatics() {
  _sAnalyticsFactories = std::make_unique<std::vector<AnalyticsFactory>>();
  SystemsInitializeFuncListFirstPriority.clear();
  SystemsInitializeFuncList.clear();
}

void VexaLoader::RegisterAnalytics(AnalyticsFactory factory) {
  // RunAnalytics moves the list out, and the null pointer it leaves behind marks the stage as
  // passed.
  if (!_sAnalyticsFactories) {
    VexaLog::LogError(kErrorTag,
                      "an analytics provider registered after the analytics stage; it is not started");
    return;
  }
  _sAnalyticsFactories->push_back(std::move(factory));
}

void VexaLoader::Info(std::string_view message) const {
  // Progress lines appear in debug builds only; error lines go to VexaLog::LogError directly and
  // skip this test.
  if (VexaGameCore::isDebugBuild) VexaLog::Log(kInfoColor, kInfoTag, message);
}

void VexaLoader::OnCreate() {
  Info("Awake");
}

void VexaLoader::OnStart() {
  Info("Start");
}

void VexaLoader::OnUpdate() {
  // Once the first stage is entered the state is no longer Unknown, so later updates end here and
  // the chain cannot be started twice from this method.
  if (_state != VexaLoaderState::Unknown) return;
  if (VexaGameCore::State() != CoreState::Loaded) return;
  if (!VexaGameSettings::HasInstance()) {
    Info("wait settings instance");
    return;
  }
  const auto& settings = VexaGameSettings::Instance()->vexaGameSettingsSo;
  if (!settings) {
    Info("wait settings resource");
    return;
  }
  if (coreCamera) coreCamera->backgroundColor = settings->splashScreenColor;
  State(VexaLoaderState::LoadingSaveLoad);
}

void VexaLoader::State(VexaLoaderState value) {
  // The enum can hold any 32-bit number, so a cast value such as 7 gets this far; it throws before
  // anything is logged or stored.
  if (value < VexaLoaderState::Unknown || value > VexaLoaderState::Loaded)
    throw std::out_of_range(
        fmt::format("value: {} is not a loader stage (0 to 6)", static_cast<std::int32_t>(value)));
  Info(ToString(value));
  // Stored before the work starts, because RunSaveLoadCheck and RunAnalytics call State again from
  // inside the switch. Entering LoadingSaveLoad returns only after the state has reached
  // LoadingDebugUi or beyond, and a store placed after the switch would put the older stage back.
  _state = value;
  engine::Trace::Write("loader", {{"state", ToString(value)}});
  switch (value) {
    case VexaLoaderState::Unknown:
      break;
    case VexaLoaderState::LoadingSaveLoad:
      RunSaveLoadCheck();
      break;
    case VexaLoaderState::LoadingAnalytics:
      RunAnalytics();
      break;
    case VexaLoaderState::LoadingDebugUi:
      DebugUiStage().Forget();
      break;
    case VexaLoaderState::LoadingAdditionalSystems:
      AdditionalSystemsStage().Forget();
      break;
    case VexaLoaderState::LoadingAfterSplashScene:
      StartAfterSplashScene();
      break;
    case VexaLoaderState::Loaded:
      // Removes the whole scene object that carries the loader, not just this component, after a
      // short delay.
      engine::Destroy(&GetSceneObject(), 0.1);
      break;
  }
}

void VexaLoader::RunSaveLoadCheck() {
  Info("LoadingSaveLoad start");
  auto& store = engine::SaveStore::Current();
  // The count stops at the largest 32-bit value rather than wrapping to a negative one (some two
  // billion launches: only a hand-edited file gets there).
  const std::int32_t stored = store.GetInt(kLaunchCounterKey, 0);
  const std::int32_t i = stored == std::numeric_limits<std::int32_t>::max() ? stored : stored + 1;
  Info(fmt::format("LoadingSaveLoad i:{}", i));
  store.SetInt(kLaunchCounterKey, i);
  // Read back and compared: with 4 stored, i is 5 and j has to be 5 too. A mismatch only writes an
  // error line, and start-up goes on to analytics either way.
  const std::int32_t j = store.GetInt(kLaunchCounterKey, 0);
  if (j == i)
    Info(fmt::format("LoadingSaveLoad save load:{}", j));
  else
    VexaLog::LogError(kErrorTag, fmt::format("LoadingSaveLoad save load error:{}!={}", i, j));
  State(VexaLoaderState::LoadingAnalytics);
}

void VexaLoader::RunAnalytics() {
  std::vector<std::shared_ptr<IAnalyticsProvider>> providers;
  auto factories = std::move(_sAnalyticsFactories);  // from here on nothing may register
  if (factories)
    for (const auto& factory : *factories) providers.push_back(factory());
  VexaAnalytics::Initialize(true, std::move(providers));
  State(VexaLoaderState::LoadingDebugUi);
}

// Checks at intervals of five frames for the flag that VexaSplashScreenController sets when the
// clip ends, and so holds the chain until then. The tools are created under the singletons' root,
// each by its own switch for debug or release builds.
engine::Task<void> VexaLoader::DebugUiStage() {
  while (!VexaGameSettings::Instance()->splashScreenLoaded()) co_await engine::Frames(5);

  const auto& so = VexaGameSettings::Instance()->vexaGameSettingsSo;
  const bool debug = VexaGameCore::isDebugBuild;
  const bool console = debug ? so->debugConsoleInDebug : so->debugConsoleInRelease;
  const bool fps = debug ? so->fpsConsoleInDebug : so->fpsConsoleInRelease;
  engine::Transform* root = VexaRootForSingletons::Instance.Get();
  auto create = [&](const std::shared_ptr<engine::Template>& prefab, const char* field) {
    if (prefab)
      engine::Instantiate(*prefab, root, true);
    else
      VexaLog::LogError(kErrorTag, fmt::format("the settings asset has no {}; the tool is left out", field));
  };
  if (fps) create(so->fpsConsolePrefab, "fpsConsolePrefab");
  if (console) create(so->debugConsolePrefab, "debugConsolePrefab");
  State(VexaLoaderState::LoadingAdditionalSystems);
}

engine::Task<void> VexaLoader::AdditionalSystemsStage() {
  // Actions run in the order they were registered. An action must not add to the list it is run
  // from, since growth would invalidate the loop's iterators; one in this list may still add to
  // the second, which is walked a frame later.
  for (const auto& action : SystemsInitializeFuncListFirstPriority) action();
  co_await engine::NextFrame();
  for (const auto& action : SystemsInitializeFuncList) action();
  co_await engine::NextFrame();
  State(VexaLoaderState::LoadingAfterSplashScene);
}

void VexaLoader::StartAfterSplashScene() {
  if (VexaCoroutines* host = VexaCoroutines::Instance(); host != nullptr)
    host->GetTransform().SetParent(VexaRootForSingletons::Instance.Get(), true);
  // The scene may arrive when this loader is already gone, so the callback tests a Ref instead of
  // using this.
  engine::Ref<VexaLoader> self = this;
  const std::string& sceneName = sceneAfterSplashOverride.empty()
                                     ? VexaGameSettings::Instance()->vexaGameSettingsSo->sceneAfterSplashName
                                     : sceneAfterSplashOverride;
  VexaSceneManager::LoadAdditively(
      sceneName,
      [self](engine::Scene scene) {
        if (self) self->AfterSplashSceneLoaded(scene).Forget();
      },
      true);
}

engine::Task<void> VexaLoader::AfterSplashSceneLoaded(engine::Scene scene) {
  if (coreCamera) engine::Destroy(&coreCamera->GetSceneObject());
  // The new scene becomes active before the splash scene is unloaded, with five frames in between.
  // Unload gets no callback, so Loaded is written without waiting for a report that the old scene
  // is gone.
  engine::Scenes::SetActive(scene);
  co_await engine::Frames(5);
  VexaSceneManager::Unload(VexaGameSettingsSo::SplashScreenSceneName, nullptr);
  State(VexaLoaderState::Loaded);
}
