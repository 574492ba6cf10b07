// The framework's start-up, run in-process on the real content: boot, splash, staged loader, the
// game scene, the launch counter.
#include <filesystem>
#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/startup.h"
#include "core/boot/core_state.h"
#include "core/boot/static_state.h"
#include "core/boot/vexa_game_core.h"
#include "core/boot/vexa_log.h"
#include "core/deferred/vexa_coroutine_queue.h"
#include "core/deferred/vexa_coroutines.h"
#include "core/deferred/vexa_main_thread_dispatcher_play_mode.h"
#include "core/loading/vexa_loader.h"
#include "core/settings/vexa_game_settings.h"
#include "engine/platform/application/application.h"
#include "engine/resources/resources.h"
#include "engine/save/save_store.h"
#include "engine/scene/scene_object.h"
#include "support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

// Adds two lookups by name to the game fixture, one over all the engine's objects and one over a
// single object's children. Both give null when nothing matches, so a test can also check that an
// object is absent.
class Boot : public testing_support::GameFixture {
 protected:
  // By name, inactive objects included.
  static engine::SceneObject* FindAny(const std::string& name) {
    engine::SceneObject* found = nullptr;
    engine::Engine::Current().ForEachObject(
        [&](engine::SceneObject& o) {
          // Keeps the match and returns false from then on; until a match the callback returns
          // true.
          if (o.Name() == name) found = &o;
          return found == nullptr;
        },
        true);
    return found;
  }

  // Looks at direct children only, so an object nested deeper under the parent is not found.
  static engine::SceneObject* Child(engine::SceneObject* parent, const std::string& name) {
    for (auto* child : parent->GetTransform().Children())
      if (child->GetSceneObject().Name() == name) return &child->GetSceneObject();
    return nullptr;
  }
};

// Checks the boot in two steps: the core objects straight after Start, before this test runs a
// frame, and the splash scene after one frame.
TEST_F(Boot, CreatesTheCoreObjectsAndOpensTheSplashWithNoFrameworkObjectInAnyScene) {
  Start();
  EXPECT_EQ(VexaGameCore::State(), CoreState::Loaded) << "the first scene's load finished the boot";
  auto* core = engine::FindObjectByName("[Vexa] GameCore");
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(core->GetScene(), harness->Engine().PersistentScene());
  EXPECT_EQ(core->GetHideFlags(), engine::HideFlags::DontSave);

  auto* root = engine::FindObjectByName("[Vexa] Singletons");
  ASSERT_NE(root, nullptr);
  // The expected names are built from the types themselves, so renaming one of these classes needs
  // no change here.
  for (const std::string& name :
       {engine::TypeName<VexaMainThreadDispatcherPlayMode>(), engine::TypeName<VexaCoroutines>(),
        engine::TypeName<VexaCoroutineQueue>(), engine::TypeName<VexaGameSettings>()})
    EXPECT_NE(Child(root, name), nullptr) << name << " under the root";

  harness->RunFrame();  // the splash load requested by the boot is carried out
  engine::Scene splash = engine::Scenes::GetByName("[Vexa]SplashScreen");
  ASSERT_TRUE(splash.IsLoaded());
  EXPECT_EQ(engine::Scenes::GetActive(), splash);
  // A lookup by name gives one object and could not show a second root, so the roots are counted
  // over all objects, inactive ones included.
  int roots = 0;
  engine::Engine::Current().ForEachObject(
      [&](engine::SceneObject& o) {
        // The comparison adds 1 for a match and 0 otherwise; returning true each time keeps the
        // count going past the first match.
        roots += o.Name() == "[Vexa] Singletons";
        return true;
      },
      true);
  EXPECT_EQ(roots, 1) << "the splash scene's own load does not boot the core again";
}

TEST_F(Boot, TheLoaderWalksItsStagesIntoTheGameSceneAndCountsLaunches) {
  // Forced before Start, because the developer tools checked further down are created during
  // loading.
  engine::Application::ForceDebugBuild(true);
  Start();
  // Held as a Ref because the loader destroys itself near the end of this test: the Ref then tests
  // false, where a plain pointer would dangle.
  engine::Ref<VexaLoader> loader = engine::FindFirstObjectOfType<VexaLoader>();
  ASSERT_TRUE(loader);
  // Each state seen, with the number of the first frame after which it was seen.
  std::vector<std::pair<VexaLoaderState, int>> entered;
  int frame = 0;
  // The limit of 2000 frames turns a loader that is stuck into a failed check below instead of an
  // endless loop.
  while (loader && loader->State() != VexaLoaderState::Loaded && frame < 2000) {
    harness->RunFrame();
    ++frame;
    // The state is read once per frame, after the frame has run, so a stage entered and left
    // within one frame leaves no entry.
    if (entered.empty() || entered.back().first != loader->State())
      entered.emplace_back(loader->State(), frame);
  }
  ASSERT_TRUE(loader) << "the loader destroys itself only after Loaded";
  ASSERT_EQ(loader->State(), VexaLoaderState::Loaded);
  // Stages 1-3 run in one frame; the splash clip (about 2 s) holds stage 3.
  ASSERT_GE(entered.size(), 4u);
  EXPECT_EQ(entered[0].first, VexaLoaderState::LoadingDebugUi);
  EXPECT_EQ(entered[1].first, VexaLoaderState::LoadingAdditionalSystems);
  // Two seconds of clip are about 120 frames at 60 a second; 100 leaves some slack.
  EXPECT_GE(entered[1].second - entered[0].second, 100) << "waits for the splash clip to end";
  EXPECT_EQ(entered[2].first, VexaLoaderState::LoadingAfterSplashScene);
  EXPECT_EQ(entered[2].second - entered[1].second, 2) << "two frames of registered start-up actions";
  EXPECT_EQ(entered.back().first, VexaLoaderState::Loaded);

  EXPECT_EQ(engine::Scenes::GetActive().Name(), "Game");
  harness->RunFrame();
  EXPECT_FALSE(engine::Scenes::GetByName("[Vexa]SplashScreen").IsValid()) << "the splash scene is unloaded";
  EXPECT_EQ(engine::FindObjectByName("CoreCamera"), nullptr);
  // Ten frames at 60 a second are about 0.17 s, enough to pass the 0.1 s delay.
  harness->RunFrames(10);  // 0.1 s later the loader object goes
  EXPECT_FALSE(loader);
  EXPECT_EQ(engine::SaveStore::Current().GetInt("Vexa_load_i", 0), 1);

  // The debug build gets both developer tools, under the root.
  auto* root = engine::FindObjectByName("[Vexa] Singletons");
  ASSERT_NE(root, nullptr);
  EXPECT_NE(Child(root, "VexaFpsConsole"), nullptr);
  EXPECT_NE(Child(root, "VexaDebugConsole"), nullptr);

  // The next start counts on; a release build gets neither tool.
  engine::Application::ForceDebugBuild(false);
  // Starts again on the same saved data, which is why the counter is expected to read 2
  // afterwards.
  Start();
  RunUntilLoaded();
  // The forced value is set through a static call and is not tied to this test, so it is lifted
  // here, once loading is over, to keep it from reaching later tests in the same process.
  engine::Application::ForceDebugBuild(std::nullopt);
  EXPECT_EQ(engine::SaveStore::Current().GetInt("Vexa_load_i", 0), 2);
  root = engine::FindObjectByName("[Vexa] Singletons");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(Child(root, "VexaFpsConsole"), nullptr);
  EXPECT_EQ(Child(root, "VexaDebugConsole"), nullptr);
}

// Seeds the counter one below the limit and starts twice: the first start takes 2147483646 to
// 2147483647, and the second must leave it there, since one more would overflow a 32-bit integer.
TEST_F(Boot, TheLaunchCounterStaysAtTheLargest32BitValue) {
  constexpr std::int32_t kLargest = 2147483647;
  engine::Application::SetPersistentDataPath(data);
  ASSERT_TRUE(engine::SaveStore::Current().SetInt("Vexa_load_i", kLargest - 1));
  // Closes the seeding store, so that the start below opens the save file for itself.
  engine::SaveStore::CloseCurrent();
  for (std::int32_t expected : {kLargest, kLargest}) {
    Start();
    RunUntilLoaded();
    EXPECT_EQ(engine::SaveStore::Current().GetInt("Vexa_load_i", 0), expected);
  }
  EXPECT_THAT(harness->Log().Texts(engine::LogChannel::Error),
              testing::Not(testing::Contains(testing::HasSubstr("save load error"))));
}

TEST_F(Boot, AMissingSettingsAssetStopsStartUpWithOneErrorLine) {
  const fs::path empty = data / "no-content";
  fs::create_directories(empty);
  const fs::path before = engine::Resources::ContentRoot();
  // The content root is set for the whole process. The old one is put back right after the frames
  // have run and before the checks, so a failing check cannot leave the empty folder in place.
  engine::Resources::SetContentRoot(empty);
  Start();
  // 300 frames are 5 seconds at 60 a second, well past the two-second splash clip, so a loader
  // that went on regardless would have left its first state by now.
  harness->RunFrames(300);
  engine::Resources::SetContentRoot(before);

  // The empty content folder also has no level files: that is the one other error line.
  EXPECT_EQ(harness->Log().Count(engine::LogChannel::Error), 2)
      << testing::PrintToString(harness->Log().Texts(engine::LogChannel::Error));
  EXPECT_THAT(harness->Log().Texts(engine::LogChannel::Error),
              testing::Contains(testing::HasSubstr("no levels")));
  EXPECT_TRUE(
      harness->Log().Contains("<color=red>[VexaGameSettings] VexaSettings Not Loaded == null</color>"));
  auto* loader = engine::FindFirstObjectOfType<VexaLoader>();
  ASSERT_NE(loader, nullptr);
  // The loader still exists but has entered no stage, and the launch counter was not written
  // either.
  EXPECT_EQ(loader->State(), VexaLoaderState::Unknown);
  EXPECT_FALSE(engine::SaveStore::Current().HasKey("Vexa_load_i"));
}

TEST_F(Boot, ErrorLinesCarryTheLoadersBracketedTagAsItIs) {
  Start();
  RunUntilLoaded();
  // Drops what start-up logged, so that the single error counted below can only come from the late
  // registration.
  harness->Log().Clear();
  VexaLoader::RegisterAnalytics([] { return nullptr; });  // too late: the analytics stage is over
  ASSERT_EQ(harness->Log().Texts(engine::LogChannel::Error).size(), 1u);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means that
  // the line begins with this text.
  EXPECT_EQ(
      harness->Log().Texts(engine::LogChannel::Error)[0].rfind("<color=red>[[Vexa] loading error: ] ", 0), 0u)
      << harness->Log().Texts(engine::LogChannel::Error)[0];
}

TEST_F(Boot, InformationAndWarningLinesWriteNothing) {
  // A sink of the test's own; no game is started here.
  engine::CaptureLogSink log;
  VexaLog::Log("sys", "message");
  VexaLog::Log("blue", "sys", "message");
  VexaLog::LogWarning("sys", "message");
  VexaLog::LogWarning("blue", "sys", "message");
  EXPECT_TRUE(log.lines.empty());
  // The error line also shows that the sink does capture, so the empty check above is not passing
  // for want of a working sink.
  VexaLog::LogError("blue", "sys", "message");
  EXPECT_EQ(log.Texts(engine::LogChannel::Error),
            std::vector<std::string>{"<color=blue>[sys] message</color>"});
}

TEST_F(Boot, TheSplashClipPlaysToItsEndBeforeTheLoaderGoesOn) {
  Start();
  harness->RunFrame();
  // FindAny is used because the surface and the reveal start out inactive.
  engine::Ref<engine::SceneObject> surface = FindAny("SplashVideoSurface");
  engine::Ref<engine::SceneObject> layers = FindAny("SplashCanvas");
  engine::Ref<engine::SceneObject> reveal = FindAny("SplashReveal");
  ASSERT_TRUE(surface && layers && reveal);
  EXPECT_FALSE(surface->ActiveSelf()) << "hidden until playback has started";
  EXPECT_FALSE(reveal->ActiveSelf());
  std::optional<int> startedAt, shownAt, endedAt, hiddenAt;
  // Records the frame of each event and stops when the layers are hidden, or after 10 seconds'
  // worth of frames. The log is cleared before each frame, so a message found in it belongs to
  // that frame.
  for (int frame = 1; frame < 600 && !hiddenAt; ++frame) {
    harness->Log().Clear();
    harness->RunFrame();
    if (harness->Log().Contains("Vexa Video started")) startedAt = frame;
    if (!shownAt && surface->ActiveInHierarchy()) shownAt = frame;
    if (harness->Log().Contains("Vexa VideoPlayerOnLoopPointReached")) {
      endedAt = frame;
      EXPECT_TRUE(VexaGameSettings::Instance()->splashScreenLoaded());
      EXPECT_TRUE(layers->ActiveSelf()) << "the layers go a frame after the flag is raised";
    }
    if (endedAt && !layers->ActiveSelf()) hiddenAt = frame;
    // Tested after the end has been noted, so the flag must be down in every frame before the
    // clip's end but not in the ending frame itself.
    if (!endedAt) {
      EXPECT_FALSE(VexaGameSettings::Instance()->splashScreenLoaded());
    }
  }
  // All four must hold a value before they are dereferenced below; an event that never came fails
  // here.
  ASSERT_TRUE(startedAt && shownAt && endedAt && hiddenAt);
  EXPECT_EQ(*shownAt - *startedAt, 5) << "the video surface shows five frames after playback started";
  EXPECT_EQ(*hiddenAt - *endedAt, 1);
  // The tolerance allows about 108 to 132 frames.
  EXPECT_NEAR((*endedAt - *startedAt) / 60.0, 2.0, 0.2) << "about two seconds of clip";
  EXPECT_TRUE(reveal->ActiveSelf());

  RunUntilLoaded();
  // The log was last cleared just before the frame that hid the layers, so this covers that frame
  // and the rest of the loading.
  std::vector<std::string> splash;
  for (const auto& line : harness->Log().Texts(engine::LogChannel::Info))
    if (line.rfind("Vexa Video", 0) == 0) splash.push_back(line);
  EXPECT_TRUE(splash.empty()) << "nothing more once the clip has ended";
}

}  // namespace
