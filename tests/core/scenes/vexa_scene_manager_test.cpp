// Additive loads and unloads by name: merged requests, the at-once answers, the notifications, and
// the tables starting afresh for every engine.
#include "core/scenes/vexa_scene_manager.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/boot/static_state.h"
#include "engine/engine.h"
#include "support/engine_fixture.h"

namespace {

using engine::LoadMode;
using engine::Scene;
using testing::ElementsAre;
using testing_support::EngineHarness;

// Counts whatever the engine lists under the name, which can include a scene still being built;
// GetSceneIfOpen leaves those out. The tests therefore run frames before they count.
int OpenCopies(const std::string& name) {
  int count = 0;
  for (Scene scene : engine::Scenes::Open())
    if (scene.Name() == name) ++count;
  return count;
}

// A boot scene plus "Lobby" and "Level"; the scene manager is initialised before the boot scene
// loads, as the framework's boot does, and its load notifications are recorded from then on.
class SceneManagerTest : public ::testing::Test {
 protected:
  // The manager's state is static, so it is reset before each engine is built. Subscribing in the
  // BeforeSceneLoad hook is what lets the first scene be recorded: every test starts with "Boot
  // single" already in the list, and a later subscription would miss it.
  SceneManagerTest() {
    vexa_detail::ResetAllStatics();
    harness_ = std::make_unique<EngineHarness>([this](engine::Engine& e) {
      e.RegisterScene("Boot", 0, [](Scene) { engine::SceneObject::Create("boot object"); });
      e.RegisterScene("Lobby", 1, [](Scene) { engine::SceneObject::Create("lobby object"); });
      e.RegisterScene("Level", 2, [](Scene) {});
      e.AddStartupHook(engine::StartupHook::BeforeSceneLoad, [this] {
        VexaSceneManager::Init();
        VexaSceneManager::SubscribeSceneLoadCompleted([this](const std::string& name, LoadMode mode) {
          loaded.push_back(name + (mode == LoadMode::Single ? " single" : " additive"));
        });
        VexaSceneManager::SubscribeSceneUnloadCompleted(
            [this](const std::string& name) { unloaded.push_back(name); });
      });
    });
  }
  // The engine goes first, while the vectors its callbacks write to still exist.
  void TearDown() override { harness_.reset(); }
  void RunFrames(int count) { harness_->RunFrames(count); }
  engine::CaptureLogSink& Log() { return harness_->Log(); }

  // The callback writes to a local variable, so the load has to finish within the one frame run
  // here. Passing false asks for a new load even if a copy is already open.
  Scene LoadLobbyNow() {
    Scene lobby;
    VexaSceneManager::LoadAdditively(
        "Lobby", [&](Scene s) { lobby = s; }, false);
    RunFrames(1);
    return lobby;
  }

  std::vector<std::string> loaded, unloaded, calls;
  std::unique_ptr<EngineHarness> harness_;
};

TEST_F(SceneManagerTest, TheFirstSceneRaisesLoadCompletedAndMatchesNoRequest) {
  EXPECT_THAT(loaded, ElementsAre("Boot single"));
  // The boot scene was never requested through the manager, so its completion has to be handled
  // without a table entry to match.
  EXPECT_FALSE(VexaSceneManager::IsLoadPending("Boot"));
  ASSERT_TRUE(VexaSceneManager::GetSceneIfOpen("Boot").has_value());
  EXPECT_EQ(VexaSceneManager::GetSceneIfOpen("Boot")->BuildIndex(), 0);
  EXPECT_FALSE(VexaSceneManager::GetSceneIfOpen("boot").has_value()) << "names are case-sensitive";
}

TEST_F(SceneManagerTest, RequestsInOneFrameStartOneLoadAndCallBackInCallOrderWithTheSameScene) {
  Scene first, second;
  VexaSceneManager::LoadAdditively(
      "Lobby", [&](Scene s) { first = s, calls.push_back("first"); }, false);
  // Still being built: it does not count as open, so this joins the load rather than answering.
  VexaSceneManager::LoadAdditively(
      "Lobby", [&](Scene s) { second = s, calls.push_back("second"); }, true);
  // A null callback joins the same load and simply adds nothing to the calls.
  VexaSceneManager::LoadAdditively("Lobby", nullptr, false);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(VexaSceneManager::IsLoadPending("Lobby"));
  EXPECT_FALSE(VexaSceneManager::GetSceneIfOpen("Lobby").has_value())
      << "listed by the engine but not loaded";

  // One frame is enough for a load in this fixture; the second would bring to light an extra load
  // started by the joined requests.
  RunFrames(2);
  EXPECT_THAT(calls, ElementsAre("first", "second"));
  EXPECT_TRUE(first.IsLoaded());
  EXPECT_EQ(first, second);
  EXPECT_EQ(OpenCopies("Lobby"), 1);
  EXPECT_FALSE(VexaSceneManager::IsLoadPending("Lobby"));
  // Three requests, but one load and therefore one notification.
  EXPECT_THAT(loaded, ElementsAre("Boot single", "Lobby additive"));
}

TEST_F(SceneManagerTest, NotLoadIfLoadedAnswersAtOnceForAnOpenSceneOtherwiseLoadsASecondCopy) {
  Scene lobby = LoadLobbyNow();
  ASSERT_TRUE(lobby.IsLoaded());

  Scene answered;
  VexaSceneManager::LoadAdditively(
      "Lobby", [&](Scene s) { answered = s; }, true);
  // No frame has run since the request, so the answer can only have come from inside the call.
  EXPECT_EQ(answered, lobby) << "called before the request returns";
  EXPECT_FALSE(VexaSceneManager::IsLoadPending("Lobby"));
  RunFrames(1);
  EXPECT_EQ(OpenCopies("Lobby"), 1);

  Scene copy;
  // With false the open copy is ignored and a second scene of the same name is loaded.
  VexaSceneManager::LoadAdditively(
      "Lobby", [&](Scene s) { copy = s; }, false);
  RunFrames(1);
  EXPECT_EQ(OpenCopies("Lobby"), 2);
  EXPECT_TRUE(copy.IsLoaded());
  EXPECT_NE(copy, lobby);
  EXPECT_EQ(*VexaSceneManager::GetSceneIfOpen("Lobby"), lobby) << "the first open copy";
}

TEST_F(SceneManagerTest, ANullCallbackStillStartsTheLoad) {
  VexaSceneManager::LoadAdditively("Level", nullptr, false);
  EXPECT_TRUE(VexaSceneManager::IsLoadPending("Level"));
  RunFrames(1);
  EXPECT_TRUE(VexaSceneManager::GetSceneIfOpen("Level").has_value());
  EXPECT_FALSE(VexaSceneManager::IsLoadPending("Level"));
}

TEST_F(SceneManagerTest, AnUnknownSceneNeverCallsBackAndLaterRequestsJoinIt) {
  VexaSceneManager::LoadAdditively(
      "Missing", [&](Scene) { calls.push_back("missing"); }, false);
  VexaSceneManager::LoadAdditively(
      "Missing", [&](Scene) { calls.push_back("missing again"); }, true);
  // Far more frames than a load needs. No completion arrives for an unknown name, so its entry
  // stays pending, and any further request for that name only joins it.
  RunFrames(30);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(VexaSceneManager::IsLoadPending("Missing"));
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 1) << "the engine's one line; the second request joined";
}

TEST_F(SceneManagerTest, UnloadOfASceneThatIsNotOpenCallsBackBeforeReturningAndLeavesNothingPending) {
  // Nothing is open under this name, so the callback runs inside the call and no entry is left
  // behind that would wait for an unload.
  VexaSceneManager::Unload("Lobby", [&] { calls.push_back("unloaded"); });
  EXPECT_THAT(calls, ElementsAre("unloaded"));
  EXPECT_FALSE(VexaSceneManager::IsUnloadPending("Lobby"));
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 0);

  VexaSceneManager::Unload("Lobby", nullptr);  // a null callback is fine too
  EXPECT_FALSE(VexaSceneManager::IsUnloadPending("Lobby"));
}

TEST_F(SceneManagerTest, UnloadRequestsMergeIntoOneUnloadAndCallBackInOrder) {
  Scene lobby = LoadLobbyNow();
  // Requests by scene and by name meet in the same pending entry, which is why the three calls end
  // in one unload and one notification.
  VexaSceneManager::Unload(lobby, [&] { calls.push_back("first"); });
  VexaSceneManager::Unload("Lobby", nullptr);
  VexaSceneManager::Unload("Lobby", [&] { calls.push_back("second"); });
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(VexaSceneManager::IsUnloadPending("Lobby"));

  RunFrames(2);
  EXPECT_THAT(calls, ElementsAre("first", "second"));
  EXPECT_THAT(unloaded, ElementsAre("Lobby"));
  EXPECT_FALSE(VexaSceneManager::IsUnloadPending("Lobby"));
  EXPECT_EQ(OpenCopies("Lobby"), 0);
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 0);
}

TEST_F(SceneManagerTest, ACallbackThatRequestsTheSameSceneAgainStartsANewLoad) {
  Scene again;
  VexaSceneManager::LoadAdditively(
      "Lobby",
      [&](Scene) {
        // The nested request is made while the finished load's callbacks are still being run. It
        // has to count as a new load: if it joined the old entry, "again" would run in this same
        // frame or be lost.
        calls.push_back("first");
        VexaSceneManager::LoadAdditively(
            "Lobby", [&](Scene s) { again = s, calls.push_back("again"); }, false);
      },
      false);
  VexaSceneManager::LoadAdditively(
      "Lobby", [&](Scene) { calls.push_back("second"); }, false);
  RunFrames(1);
  // "second" still ran after the nested request, and the pending load checked next is the new one.
  EXPECT_THAT(calls, ElementsAre("first", "second"));
  EXPECT_TRUE(VexaSceneManager::IsLoadPending("Lobby"));

  RunFrames(1);
  EXPECT_THAT(calls, ElementsAre("first", "second", "again"));
  EXPECT_EQ(OpenCopies("Lobby"), 2);
  EXPECT_TRUE(again.IsLoaded());
}

TEST_F(SceneManagerTest, AFailingCallbackIsReportedAndTheOtherRequestersStillRun) {
  // The failing callback is registered first, so "second" can run only if the exception is caught
  // around the single callback and not around the whole list.
  VexaSceneManager::LoadAdditively(
      "Lobby", [](Scene) { throw std::runtime_error("broken lobby hook"); }, false);
  VexaSceneManager::LoadAdditively(
      "Lobby", [&](Scene) { calls.push_back("second"); }, false);
  RunFrames(1);
  EXPECT_THAT(calls, ElementsAre("second"));
  auto errors = Log().Texts(engine::LogChannel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], testing::HasSubstr("broken lobby hook"));
  // The failure must not keep the entry alive, or later requests would join a load that has
  // already finished.
  EXPECT_FALSE(VexaSceneManager::IsLoadPending("Lobby"));
}

TEST_F(SceneManagerTest, ActiveSceneChangesArePassedOnWithBothScenes) {
  Scene lobby = LoadLobbyNow();
  std::vector<std::pair<std::string, std::string>> changes;
  VexaSceneManager::SubscribeActiveSceneChanged(
      [&](Scene previous, Scene next) { changes.emplace_back(previous.Name(), next.Name()); });
  // The notification arrives during this call; no frame runs before the check.
  engine::Scenes::SetActive(lobby);
  EXPECT_THAT(changes, ElementsAre(std::pair<std::string, std::string>("Boot", "Lobby")));
  EXPECT_EQ(Log().lines.size(), 0u) << "the manager's information line writes nothing";
}

TEST_F(SceneManagerTest, AResetEmptiesTheTablesAndLeavesTheEngineAloneUntilInitAgain) {
  engine::Engine& e = engine::Engine::Current();
  // The count includes the manager's own handler, since Init ran during boot. The reset should
  // take away exactly that one, and Init should put back exactly one, however often it is called.
  const auto loadedHandlers = e.sceneLoaded.Count();
  VexaSceneManager::LoadAdditively(
      "Lobby", [&](Scene) { calls.push_back("stale"); }, false);
  // Both requests are still pending when the reset comes, so each table has an entry to lose.
  VexaSceneManager::Unload("Boot", [&] { calls.push_back("stale unload"); });

  vexa_detail::ResetAllStatics();
  EXPECT_FALSE(VexaSceneManager::IsLoadPending("Lobby"));
  EXPECT_FALSE(VexaSceneManager::IsUnloadPending("Boot"));
  EXPECT_EQ(e.sceneLoaded.Count(), loadedHandlers - 1);
  // Whatever the engine finishes in these frames finds neither callbacks nor subscribers left in
  // the manager.
  RunFrames(2);
  EXPECT_TRUE(calls.empty());
  EXPECT_THAT(loaded, ElementsAre("Boot single")) << "old subscribers went with the reset";

  VexaSceneManager::Init();
  EXPECT_EQ(e.sceneLoaded.Count(), loadedHandlers);
  VexaSceneManager::Init();  // again: still one subscription
  EXPECT_EQ(e.sceneLoaded.Count(), loadedHandlers);
  // A request made after the second Init completes normally, and "fresh" is the only call
  // recorded: the stale callbacks did not return with the new subscription.
  VexaSceneManager::LoadAdditively(
      "Level", [&](Scene) { calls.push_back("fresh"); }, false);
  RunFrames(1);
  EXPECT_THAT(calls, ElementsAre("fresh"));
}

}  // namespace
