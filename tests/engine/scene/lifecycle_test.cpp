// The component lifecycle: the order of handlers for every way a component comes and goes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/scene/handler_calls.h"
#include "engine/scene/template.h"
#include "support/engine_fixture.h"
#include "support/probe.h"

namespace {

using engine::SceneObject;
using testing::ElementsAre;
using testing_support::EngineFixture;
using testing_support::Probe;

// Each probe in a test appends "name.handler" entries to the one `events` list, so the order
// across objects and components can be compared as a single sequence. Tests clear the list after
// setup when only later handlers matter.
class Lifecycle : public EngineFixture {
 protected:
  // Only the handlers that are not per-frame, so orders stay readable.
  std::vector<std::string> Events() const {
    // The match is on the substring "Update", which covers OnUpdate, OnLateUpdate and
    // OnFixedUpdate. An object or probe name containing "Update" would lose all its entries too.
    std::vector<std::string> out;
    for (const auto& e : events)
      if (e.find("Update") == std::string::npos) out.push_back(e);
    return out;
  }
  // Everything but the fixed steps, whose count depends on the frame's timing.
  std::vector<std::string> WithoutFixed() const {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (e.find("OnFixedUpdate") == std::string::npos) out.push_back(e);
    return out;
  }
  std::vector<std::string> events;
};

TEST_F(Lifecycle, AddingToAnActiveObjectCreatesAndEnablesBeforeReturning) {
  auto* o = SceneObject::Create("a");
  o->AddComponent<Probe>(&events);
  EXPECT_THAT(Events(), ElementsAre("a.OnCreate", "a.OnEnable"));
  RunFrame();
  // This compares the unfiltered list, so a fixed step logged during this first frame would fail
  // it.
  EXPECT_THAT(events, ElementsAre("a.OnCreate", "a.OnEnable", "a.OnStart", "a.OnUpdate", "a.OnLateUpdate"));
}

TEST_F(Lifecycle, AddingToAnInactiveObjectWaitsForActivation) {
  auto* o = SceneObject::Create("a");
  o->SetActive(false);
  auto* p = o->AddComponent<Probe>(&events);
  RunFrames(2);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(p->IsActiveAndEnabled());
  // No frame runs between this call and the check, so both handlers must have run before SetActive
  // returns.
  o->SetActive(true);
  EXPECT_THAT(Events(), ElementsAre("a.OnCreate", "a.OnEnable"));
}

TEST_F(Lifecycle, ADisabledComponentIsCreatedButNotEnabledOrStarted) {
  auto* o = SceneObject::Create("a");
  o->SetActive(false);
  auto* p = o->AddComponent<Probe>(&events);
  // Disabling comes before activation, while no handler has run yet. Activation then calls
  // OnCreate, which depends only on the object being active, and leaves out OnEnable and OnStart,
  // which also need the component enabled.
  p->SetEnabled(false);
  o->SetActive(true);
  RunFrames(2);
  EXPECT_THAT(Events(), ElementsAre("a.OnCreate"));
  p->SetEnabled(true);
  RunFrame();
  EXPECT_THAT(Events(), ElementsAre("a.OnCreate", "a.OnEnable", "a.OnStart"));
}

TEST_F(Lifecycle, InstantiationCreatesEveryComponentBeforeEnablingAny) {
  // The builder parents the child before adding its probe, so both probes belong to one hierarchy
  // when it is instantiated. Were each component enabled as soon as it was created, root.OnEnable
  // would come before child.OnCreate.
  engine::Template tmpl("Pair", [this](SceneObject& root) {
    root.AddComponent<Probe>(&events, "root");
    auto* child = SceneObject::Create("child");
    child->GetTransform().SetParent(&root.GetTransform());
    child->AddComponent<Probe>(&events, "child");
  });
  engine::Instantiate(tmpl);
  EXPECT_THAT(Events(), ElementsAre("root.OnCreate", "child.OnCreate", "root.OnEnable", "child.OnEnable"));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  auto* o = SceneObject::Create("a");
  auto* p = o->AddComponent<Probe>(&events);
  p->onUpdate = [&] {
    // The probe counts an update before calling onUpdate, so the value is 1 in the first frame.
    // The guard stops the second frame from adding another "late" probe.
    if (p->updates == 1) o->AddComponent<Probe>(&events, "late");
  };
  RunFrame();
  // late.OnCreate and late.OnEnable run inside AddComponent, in the middle of a's update;
  // late.OnStart is absent because it waits for the next frame.
  EXPECT_THAT(Events(),
              ElementsAre("a.OnCreate", "a.OnEnable", "a.OnStart", "late.OnCreate", "late.OnEnable"));
  EXPECT_EQ(std::count(events.begin(), events.end(), "late.OnUpdate"), 0);
  RunFrame();
  EXPECT_EQ(std::count(events.begin(), events.end(), "late.OnStart"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "late.OnUpdate"), 1);
}

TEST_F(Lifecycle, DestroyDuringUpdateTakesEffectAtTheEndOfTheFrame) {
  auto* a = SceneObject::Create("a");
  auto* b = SceneObject::Create("b");
  auto* pa = a->AddComponent<Probe>(&events);
  b->AddComponent<Probe>(&events);
  engine::Ref<SceneObject> refB = b;
  RunFrame();
  events.clear();
  // a updates before b, so b's own OnUpdate in this frame comes after the Destroy call and shows
  // that the call only marks b.
  pa->onUpdate = [&] {
    engine::Destroy(b);
    EXPECT_TRUE(refB);  // still exists until the end of the frame
  };
  RunFrame();
  // b still got its update and late update in the frame it was destroyed.
  EXPECT_THAT(WithoutFixed(), ElementsAre("a.OnUpdate", "b.OnUpdate", "a.OnLateUpdate", "b.OnLateUpdate",
                                          "b.OnDisable", "b.OnDestroy"));
  EXPECT_FALSE(refB);
  // b now points to a destroyed object, so the callback must be removed before another frame would
  // pass that pointer to Destroy again.
  pa->onUpdate = nullptr;
  events.clear();
  RunFrame();
  EXPECT_THAT(WithoutFixed(), ElementsAre("a.OnUpdate", "a.OnLateUpdate"));
}

TEST_F(Lifecycle, DestroyingAParentDisablesThenDestroysChildrenFirst) {
  auto* parent = SceneObject::Create("parent");
  auto* child = SceneObject::Create("child");
  auto* grandchild = SceneObject::Create("grandchild");
  child->GetTransform().SetParent(&parent->GetTransform());
  grandchild->GetTransform().SetParent(&child->GetTransform());
  // Probes are added from parent to grandchild, so the reversed order expected below comes from
  // the hierarchy and not from the order of adding.
  for (auto* o : {parent, child, grandchild}) o->AddComponent<Probe>(&events);
  engine::Ref<SceneObject> refGrandchild = grandchild;
  RunFrame();
  events.clear();
  engine::Destroy(parent);
  RunFrame();
  EXPECT_THAT(Events(), ElementsAre("grandchild.OnDisable", "child.OnDisable", "parent.OnDisable",
                                    "grandchild.OnDestroy", "child.OnDestroy", "parent.OnDestroy"));
  EXPECT_FALSE(refGrandchild);
  EXPECT_EQ(Engine().ActiveScene().RootCount(), 0);
}

TEST_F(Lifecycle, DelayedDestroyCountsScaledTime) {
  auto* o = SceneObject::Create("a");
  engine::Ref<SceneObject> ref = o;
  engine::Destroy(o, 0.5);
  engine::Time::SetTimeScale(0.f);
  // With a time scale of 0 these 60 frames add nothing to the countdown, so the full 0.5 seconds
  // remain afterwards.
  RunFrames(60);
  EXPECT_TRUE(ref);
  engine::Time::SetTimeScale(1.f);
  // 0.45 scaled seconds stay under the 0.5 delay, and the next 0.1 brings the total to 0.55. The
  // margin of 0.05 on both sides keeps the result from hanging on the length of a single frame.
  RunSeconds(0.45);
  EXPECT_TRUE(ref);
  RunSeconds(0.1);
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheHierarchyAndReactivatingEnablesIt) {
  auto* parent = SceneObject::Create("parent");
  auto* child = SceneObject::Create("child");
  child->GetTransform().SetParent(&parent->GetTransform());
  child->AddComponent<Probe>(&events);
  RunFrame();
  events.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->ActiveInHierarchy());
  RunFrame();
  parent->SetActive(true);
  RunFrame();
  // Events() keeps OnCreate and OnStart, so the exact match also shows that reactivation repeats
  // neither.
  EXPECT_THAT(Events(), ElementsAre("child.OnDisable", "child.OnEnable"));
}

TEST_F(Lifecycle, AnActivityChangeMadeByAnEnableHandlerRunsWithinTheOneThatCalledIt) {
  // first's OnEnable turns `other` off and `extra` on while the parent's activation is under way:
  // the parent's second child must still be enabled after the inner changes have run.
  auto* parent = SceneObject::Create("parent");
  auto* first = SceneObject::Create("first");
  auto* second = SceneObject::Create("second");
  auto* other = SceneObject::Create("other");
  auto* extra = SceneObject::Create("extra");
  for (auto* child : {first, second}) child->GetTransform().SetParent(&parent->GetTransform());
  for (auto* o : {first, second, other, extra}) o->AddComponent<Probe>(&events);
  // extra's many children make the inner change's list longer than any list before it
  for (int i = 0; i < 40; ++i) SceneObject::Create("leaf")->GetTransform().SetParent(&extra->GetTransform());
  extra->SetActive(false);
  parent->SetActive(false);
  RunFrame();
  // The callback is set only after the setup has enabled first once, so it runs solely for the
  // activations in the loop below.
  first->GetComponent<Probe>()->onEnable = [&] {
    other->SetActive(false);
    extra->SetActive(true);
  };
  events.clear();
  for (int round = 0; round < 2; ++round) {
    parent->SetActive(true);
    EXPECT_TRUE(second->GetComponent<Probe>()->IsActiveAndEnabled()) << round;
    EXPECT_FALSE(other->ActiveInHierarchy());
    EXPECT_TRUE(extra->ActiveInHierarchy());
    // These three calls restore the starting state, with parent and extra off and other on, so the
    // second round must log the same eight entries.
    parent->SetActive(false);
    other->SetActive(true);
    extra->SetActive(false);
  }
  // The first four entries come from the single parent->SetActive(true), with the inner changes
  // falling between first and second. The last four come from the resets at the end of the loop
  // body.
  const std::vector<std::string> round = {"first.OnEnable",  "other.OnDisable", "extra.OnEnable",
                                          "second.OnEnable", "first.OnDisable", "second.OnDisable",
                                          "other.OnEnable",  "extra.OnDisable"};
  std::vector<std::string> both = round;
  both.insert(both.end(), round.begin(), round.end());
  EXPECT_EQ(Events(), both);
}

TEST_F(Lifecycle, AHandlerThatThrowsIsReportedAndTheFrameGoesOn) {
  auto* a = SceneObject::Create("a");
  auto* pa = a->AddComponent<Probe>(&events);
  pa->onUpdate = [] { throw std::runtime_error("boom"); };
  SceneObject::Create("b")->AddComponent<Probe>(&events);
  RunFrame();
  EXPECT_EQ(std::count(events.begin(), events.end(), "b.OnUpdate"), 1);
  // A fatal assertion is needed here because the next line reads element 0 of the error texts.
  ASSERT_EQ(Log().Count(engine::LogChannel::Error), 1);
  EXPECT_THAT(Log().Texts(engine::LogChannel::Error)[0], testing::HasSubstr("OnUpdate on 'a' failed: boom"));
}

TEST_F(Lifecycle, QuitRunsEveryQuitHandlerBeforeAnyDestruction) {
  SceneObject::Create("a")->AddComponent<Probe>(&events);
  SceneObject::Create("b")->AddComponent<Probe>(&events);
  events.clear();
  Engine().Shutdown();
  // Quit handlers run for both objects first; after that each object is disabled and destroyed in
  // turn, unlike a destroyed hierarchy, where every OnDisable precedes the first OnDestroy.
  EXPECT_THAT(Events(), ElementsAre("a.OnQuit", "b.OnQuit", "a.OnDisable", "a.OnDestroy", "b.OnDisable",
                                    "b.OnDestroy"));
}

TEST_F(Lifecycle, ComponentsWithoutPerFrameHandlersAreNotVisited) {
  auto* o = SceneObject::Create("a");
  auto* inert = o->AddComponent<testing_support::Inert>();
  // The engine learns what a component lacks by calling its handlers, so frames must run before
  // the flags are checked.
  RunFrames(3);
  // The base handlers ran once each and told the engine there is nothing to call.
  EXPECT_TRUE(engine::HandlerCalls::LacksUpdate(*inert));
  EXPECT_TRUE(engine::HandlerCalls::LacksLateUpdate(*inert));
}

}  // namespace
