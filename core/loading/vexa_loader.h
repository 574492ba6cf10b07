#pragma once
// The staged start-up. Once the boot reports CoreState::Loaded and the settings asset is in, the
// loader walks its stages in order: prove the save store writes and reads back (with the launch
// counter "Vexa_load_i"), start the analytics providers, create the debug tools once the splash
// video has ended, run the start-up actions other services registered, load the scene after the
// splash, then remove the splash scene, its own camera and itself. Each stage is entered once.
//
// Services register with the three static lists at the engine's earliest start-up hook, before any
// scene or loader exists.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/analytics/vexa_analytics.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/task/task.h"

enum class VexaLoaderState : std::int32_t {
  Unknown = 0,
  LoadingSaveLoad = 1,
  LoadingAnalytics = 2,
  LoadingDebugUi = 3,
  LoadingAdditionalSystems = 4,
  LoadingAfterSplashScene = 5,
  Loaded = 6,
};

std::string_view ToString(VexaLoaderState state);

class VexaLoader : public engine::Component {
 public:
  using AnalyticsFactory = std::function<std::shared_ptr<IAnalyticsProvider>()>;
  using StartupAction = std::function<void()>;

  static constexpr const char* kLaunchCounterKey = "Vexa_load_i";

  // The camera that shows the splash colour until the first real scene is active; set in the scene.
  engine::Ref<engine::Camera> coreCamera;

  VexaLoaderState State() const { return _state; }
  // Writing a stage runs its work; a value outside the stages throws std::out_of_range.
  void State(VexaLoaderState value);

  // Analytics provider factories; consumed by the analytics stage, after which registering is a
  // programming error (an error line, and the factory is dropped).
  static void RegisterAnalytics(AnalyticsFactory factory);
  static const std::vector<AnalyticsFactory>* AnalyticsInitializeFuncList() {
    return _sAnalyticsFactories.get();
  }
  // Run first in the additional-systems stage (the mobile-services start-up registers here).
  static inline std::vector<StartupAction> SystemsInitializeFuncListFirstPriority;
  // Run second, a frame later (the ad start-up registers here).
  static inline std::vector<StartupAction> SystemsInitializeFuncList;
  // When set, the scene loaded after the splash instead of the settings asset's
  // sceneAfterSplashName (the program's --prototype opens the prototype's level "0"). Set before
  // the boot; the boot's reset of the framework's statics leaves it alone.
  static inline std::string sceneAfterSplashOverride;

  static void ResetStatics();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void Info(std::string_view message) const;
  void RunSaveLoadCheck();
  void RunAnalytics();
  engine::Task<void> DebugUiStage();
  engine::Task<void> AdditionalSystemsStage();
  void StartAfterSplashScene();
  engine::Task<void> AfterSplashSceneLoaded(engine::Scene scene);

  VexaLoaderState _state = VexaLoaderState::Unknown;

  static inline std::unique_ptr<std::vector<AnalyticsFactory>> _sAnalyticsFactories =
      std::make_unique<std::vector<AnalyticsFactory>>();
};
