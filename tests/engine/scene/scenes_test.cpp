// Scenes: asynchronous loading and unloading, notifications, the persistent scene, finding objects.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/engine_fixture.h"
#include "support/probe.h"

namespace {

using engine::LoadMode;
using engine::Scene;
using engine::SceneObject;
using testing::ElementsAre;
using testing_support::EngineHarness;
using testing_support::Probe;

class Marker : public engine::Component {};

// Probe callbacks, the Level builder and the scene notifications append to one shared list, so a
// test can check their order across objects and scenes. Boot loads while the harness is being
// constructed, so a test starts with Boot's entries already in the list and clears them when they
// would be in the way.
class Scenes : public testing::Test {
 protected:
  Scenes()
      : harness([this](engine::Engine& e) {
          e.RegisterScene(
              "Boot", 0, [this](Scene) { SceneObject::Create("boot object")->AddComponent<Probe>(&events); });
          // The entry goes in before anything is created, so the list shows that the builder runs
          // ahead of the objects' own callbacks.
          e.RegisterScene("Level", 1, [this](Scene s) {
            events.push_back("build " + s.Name());
            auto* o = SceneObject::Create("level object");
            o->AddComponent<Probe>(&events);
            o->AddComponent<Marker>();
            o->SetTag("Enemy");
          });
          e.RegisterScene("Lobby", 2, [](Scene) { SceneObject::Create("lobby object"); });
          e.sceneLoaded.Subscribe([this](Scene s, LoadMode m) {
            events.push_back("loaded " + s.Name() + (m == LoadMode::Single ? " single" : " additive"));
          });
          e.sceneUnloaded.Subscribe([this](Scene s) { events.push_back("unloaded " + s.Name()); });
          e.activeSceneChanged.Subscribe([this](Scene from, Scene to) {
            events.push_back("active " + from.Name() + " -> " + to.Name());
          });
        }) {}

  // Frame callbacks depend on how many frames a test runs, so they are left out. The match is on
  // substrings: an object or scene with "Update" in its name would vanish from the result too.
  std::vector<std::string> Filtered() const {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (e.find("Update") == std::string::npos && e.find("OnStart") == std::string::npos) out.push_back(e);
    return out;
  }

  // Must stay declared before the harness. Members are constructed in this order and destroyed in
  // reverse, and the harness already writes here through the captured `this` and the probes'
  // pointers while it boots.
  std::vector<std::string> events;
  EngineHarness harness;
};

TEST_F(Scenes, TheFirstSceneLoadsAtBootAndIsActive) {
  // No frame has been run by the test. The two spaces after "active" are right: there is no
  // previous scene at boot, so its name is empty.
  EXPECT_THAT(Filtered(), ElementsAre("boot object.OnCreate", "boot object.OnEnable", "active  -> Boot",
                                      "loaded Boot single"));
  EXPECT_EQ(engine::Scenes::GetActive().Name(), "Boot");
  EXPECT_EQ(engine::Scenes::Count(), 1);
}

TEST_F(Scenes, AnAdditiveLoadIsListedAtOnceAndBuiltInTheNextFrame) {
  events.clear();
  // The call only lists the scene. The empty event list below proves that the builder has not run
  // yet, and the handle fetched here is the same one that reports loaded after the frame.
  auto op = engine::Scenes::LoadAsync("Level", LoadMode::Additive);
  Scene listed = engine::Scenes::GetByName("Level");
  EXPECT_TRUE(listed.IsValid());
  EXPECT_FALSE(listed.IsLoaded());
  EXPECT_FALSE(op.IsDone());
  EXPECT_TRUE(events.empty());
  harness.RunFrame();
  EXPECT_TRUE(op.IsDone());
  EXPECT_TRUE(listed.IsLoaded());
  EXPECT_THAT(Filtered(), ElementsAre("build Level", "level object.OnCreate", "level object.OnEnable",
                                      "loaded Level additive"));
  EXPECT_EQ(engine::Scenes::GetActive().Name(), "Boot");  // additive loads leave the active scene
  EXPECT_NE(engine::FindFirstObjectOfType<Marker>(), nullptr);
  EXPECT_EQ(engine::FindWithTag("Enemy")->Name(), "level object");
}

TEST_F(Scenes, UnloadingDestroysTheObjectsThenNotifies) {
  // Without a mode the load is additive, so Boot stays open and can take over as the active scene
  // when Level goes.
  engine::Scenes::LoadAsync("Level");
  harness.RunFrame();
  ASSERT_TRUE(engine::Scenes::SetActive(engine::Scenes::GetByName("Level")));
  events.clear();
  engine::Scenes::UnloadAsync("Level");
  harness.RunFrame();
  // Objects go first, then another scene becomes active, and the unload is reported last. A
  // handler of sceneUnloaded therefore finds the active scene already changed.
  EXPECT_THAT(Filtered(), ElementsAre("level object.OnDisable", "level object.OnDestroy",
                                      "active Level -> Boot", "unloaded Level"));
  EXPECT_FALSE(engine::Scenes::GetByName("Level").IsValid());
  EXPECT_EQ(engine::FindFirstObjectOfType<Marker>(), nullptr);
}

// An unloaded scene keeps its record (its handle stays known) but none of its storage: a long run
// that loads level after level must not grow.
TEST_F(Scenes, AnUnloadedSceneKeepsNoStorageForItsObjects) {
  engine::Scenes::LoadAsync("Level");
  harness.RunFrame();
  // Taken before the unload, because GetByName gives an invalid scene afterwards. The handle is
  // what still leads to the record.
  const Scene level = engine::Scenes::GetByName("Level");
  // The scene is passed explicitly since Boot is the active one. Without it the 500 objects would
  // land in Boot and Level's list of roots would not grow.
  for (int i = 0; i < 500; ++i) SceneObject::Create("more", level);
  engine::Scenes::UnloadAsync("Level");
  harness.RunFrame();
  const engine::SceneData* data = harness.Engine().FindSceneData(level.Handle());
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->unloaded);
  // Checks capacity and not size: a vector that was merely cleared has size 0 but still holds its
  // buffer.
  EXPECT_EQ(data->roots.capacity(), 0u);
}

TEST_F(Scenes, ASingleLoadReplacesEveryOpenSceneButThePersistentOne) {
  // Created in Boot, the active scene, and then moved to the persistent one, so it would go down
  // with Boot if the move had no effect.
  auto* keeper = SceneObject::Create("keeper");
  engine::DontDestroyOnLoad(*keeper);
  engine::Scenes::LoadAsync("Level");
  harness.RunFrame();
  events.clear();
  engine::Scenes::LoadAsync("Lobby", LoadMode::Single);
  harness.RunFrame();
  // Scenes close in the order they were opened, and the active change comes after both unloads.
  // Its "from" scene is already unloaded by then, yet still gives the name "Boot".
  EXPECT_THAT(Filtered(), ElementsAre("boot object.OnDisable", "boot object.OnDestroy", "unloaded Boot",
                                      "level object.OnDisable", "level object.OnDestroy", "unloaded Level",
                                      "active Boot -> Lobby", "loaded Lobby single"));
  // The persistent scene is not counted, although keeper still lives in it. The assertion stops
  // the test before GetAt(0) if nothing is open.
  ASSERT_EQ(engine::Scenes::Count(), 1);
  EXPECT_EQ(engine::Scenes::GetAt(0).Name(), "Lobby");
  EXPECT_EQ(engine::FindObjectByName("keeper"), keeper);
  EXPECT_TRUE(keeper->GetScene().IsPersistent());
}

// The operation stays pending instead of failing, so code that waits on it would wait on. A single
// matcher in ElementsAre also demands exactly one error, not one per frame.
TEST_F(Scenes, AnUnknownSceneWritesOneErrorAndNeverCompletes) {
  auto op = engine::Scenes::LoadAsync("Nowhere");
  harness.RunFrames(5);
  EXPECT_FALSE(op.IsDone());
  EXPECT_FALSE(engine::Scenes::GetByName("Nowhere").IsValid());
  EXPECT_THAT(harness.Log().Texts(engine::LogChannel::Error), ElementsAre(testing::HasSubstr("'Nowhere'")));
}

TEST_F(Scenes, LoadingTheSameSceneTwiceOpensTwoCopies) {
  engine::Scenes::LoadAsync("Lobby");
  engine::Scenes::LoadAsync("Lobby");
  harness.RunFrame();
  auto open = engine::Scenes::Open();
  // Boot plus the two copies, listed in the order they were opened. The copies share a name but
  // compare unequal, so a name alone does not identify an open scene.
  ASSERT_EQ(open.size(), 3u);
  EXPECT_EQ(open[1].Name(), "Lobby");
  EXPECT_EQ(open[2].Name(), "Lobby");
  EXPECT_FALSE(open[1] == open[2]);
}

TEST_F(Scenes, ObjectsGoToTheActiveSceneUnlessCreatedWhileASceneIsBuilt) {
  engine::Scenes::LoadAsync("Level");
  harness.RunFrame();
  // Level was added without becoming active, so this object goes to Boot, while the one made
  // inside Level's builder went to Level.
  auto* o = SceneObject::Create("made later");
  EXPECT_EQ(o->GetScene().Name(), "Boot");
  EXPECT_EQ(engine::FindObjectByName("level object")->GetScene().Name(), "Level");
  // A child belongs to its root's scene.
  auto* child = SceneObject::Create("child");
  // The child starts in Boot like any object made now; parenting it moves it to Level.
  child->GetTransform().SetParent(&engine::FindObjectByName("level object")->GetTransform());
  EXPECT_EQ(child->GetScene().Name(), "Level");
}

}  // namespace
