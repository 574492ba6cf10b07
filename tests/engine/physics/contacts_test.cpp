// Contact and trigger notifications: who gets them, how often, and what survives handlers that
// disable or destroy things.
#include <functional>

#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "physics_scene.h"
#include "support/engine_fixture.h"

namespace {

using namespace physics_test;
using engine::SceneObject;

class ContactsTest : public testing_support::EngineFixture {
 protected:
  // A kinematic mover at x = -3 heading through a 1 m box at the origin at 2 m/s: it touches
  // from about x = -1 to x = 1, a second of travel.
  SceneObject* mover = nullptr;
  SceneObject* box = nullptr;
  Recorder* moverLog = nullptr;
  Recorder* boxLog = nullptr;

  void Build(bool boxIsTrigger) {
    box = MakeBox("box", {0, 0, 0}, glm::vec3(1), Body::Static, boxIsTrigger);
    box->SetTag("Barriere");
    boxLog = box->AddComponent<Recorder>();
    mover = MakeBox("mover", {-3, 0, 0}, glm::vec3(1), Body::Kinematic);
    mover->AddComponent<Mover>();
    moverLog = mover->AddComponent<Recorder>();
  }
};

TEST_F(ContactsTest, KinematicMoverThroughStaticBoxEntersStaysAndExitsOnce) {
  Build(false);
  RunSeconds(4);

  for (Recorder* log : {moverLog, boxLog}) {
    const std::string other = log == moverLog ? "box" : "mover";
    ASSERT_EQ(log->Count("enter " + other), 1);
    EXPECT_EQ(log->Count("exit " + other), 1);
    EXPECT_GT(log->Count("stay " + other), 30);  // about 50 steps of overlap
    EXPECT_EQ(log->events.front(), "enter " + other);
    EXPECT_EQ(log->events.back(), "exit " + other);
  }
  // Seen from the mover, the box pushes back against its travel (-x), at the box's left face.
  ASSERT_EQ(moverLog->firstContacts.size(), 1u);
  EXPECT_LT(moverLog->firstContacts[0].normal.x, -0.9f);
  EXPECT_NEAR(moverLog->firstContacts[0].point.x, -0.5f, 0.1f);
  EXPECT_GT(boxLog->firstContacts[0].normal.x, 0.9f);
}

TEST_F(ContactsTest, TriggerStaysEveryFixedStep) {
  auto* zone = MakeBox("zone", {0, 0, 0}, glm::vec3(4), Body::Static, true);
  auto* zoneLog = zone->AddComponent<Recorder>();
  auto* visitor = MakeBox("visitor", {0, 0, 0}, glm::vec3(1), Body::Kinematic);
  auto* visitorLog = visitor->AddComponent<Recorder>();

  RunSeconds(1);  // 50 fixed steps
  EXPECT_EQ(zoneLog->Count("trigger-enter visitor"), 1);
  EXPECT_EQ(zoneLog->Count("trigger-stay visitor"), 49);
  EXPECT_EQ(visitorLog->Count("trigger-stay zone"), 49);

  visitor->GetTransform().SetPosition({10, 0, 0});
  RunSeconds(0.2);
  EXPECT_EQ(zoneLog->Count("trigger-exit visitor"), 1);
  EXPECT_EQ(zoneLog->Count("trigger-stay visitor"), 49);  // the exit step is not a stay
  EXPECT_EQ(zoneLog->events.size(), 51u);
}

// Each case takes something out of play before the mover arrives: nothing is reported.
struct SilentCase {
  const char* name;
  std::function<void(SceneObject& mover, SceneObject& box)> prepare;
};

class SilentContactsTest : public ContactsTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentContactsTest, GetsNoNotifications) {
  Build(false);
  GetParam().prepare(*mover, *box);
  RunSeconds(3);
  EXPECT_TRUE(moverLog->events.empty());
  EXPECT_TRUE(boxLog->events.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SilentContactsTest,
    ::testing::Values(SilentCase{"DisabledBoxCollider",
                                 [](SceneObject&, SceneObject& b) {
                                   b.GetComponent<engine::Collider>()->SetEnabled(false);
                                 }},
                      SilentCase{"InactiveBox", [](SceneObject&, SceneObject& b) { b.SetActive(false); }},
                      SilentCase{"DisabledMoverCollider",
                                 [](SceneObject& m, SceneObject&) {
                                   m.GetComponent<engine::Collider>()->SetEnabled(false);
                                 }},
                      SilentCase{"InactiveMover", [](SceneObject& m, SceneObject&) { m.SetActive(false); }},
                      // Two static colliders: nobody has a rigid body, so nothing is reported.
                      SilentCase{"MoverWithoutRigidBody",
                                 [](SceneObject& m, SceneObject&) {
                                   engine::Destroy(m.GetComponent<engine::RigidBody>());
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactsTest, ColliderBackInPlayIsReportedAgain) {
  Build(false);
  box->SetActive(false);
  RunSeconds(1.1);  // the mover is now inside the box's place
  EXPECT_TRUE(moverLog->events.empty());
  box->SetActive(true);
  RunFrames(3);
  EXPECT_EQ(moverLog->Count("enter box"), 1);
}

// Handlers that take the other side out of play. The pair is never reported again, and whoever
// is still live gets exactly one exit at the next step.
class Breaker : public engine::Component {
 public:
  std::function<void(engine::Collider& other)> onEnter;

 protected:
  void OnCollisionEnter(const engine::Collision& c) override { onEnter(*c.collider); }
  void OnTriggerEnter(engine::Collider& other) override { onEnter(other); }
};

TEST_F(ContactsTest, DestroyingTheOtherObjectInsideEnterIsSafeAndExitFollows) {
  for (bool trigger : {false, true}) {
    SCOPED_TRACE(trigger ? "trigger" : "contact");
    Build(trigger);
    mover->AddComponent<Breaker>()->onEnter = [](engine::Collider& other) {
      engine::Destroy(&other.GetSceneObject());
    };
    engine::Ref<SceneObject> boxRef(box);
    RunSeconds(1.5);
    EXPECT_FALSE(boxRef);
    const std::string prefix = trigger ? "trigger-" : "";
    EXPECT_EQ(moverLog->Count(prefix + "enter box"), 1);
    EXPECT_EQ(moverLog->Count(prefix + "exit box"), 1);
    EXPECT_EQ(moverLog->Count(prefix + "stay box"), 0);
    EXPECT_EQ(moverLog->events.size(), 2u);
    engine::Destroy(mover);
    RunFrames(1);
  }
}

TEST_F(ContactsTest, DisablingTheOtherColliderInsideEnterSendsExitToBoth) {
  Build(false);
  mover->AddComponent<Breaker>()->onEnter = [](engine::Collider& other) { other.SetEnabled(false); };
  RunSeconds(1.5);
  EXPECT_EQ(moverLog->events, (std::vector<std::string>{"enter box", "exit box"}));
  EXPECT_EQ(boxLog->events, (std::vector<std::string>{"enter mover", "exit mover"}));
}

TEST_F(ContactsTest, DestroyingItselfInsideEnterOnlyTheOtherSideHearsTheExit) {
  Build(false);
  mover->AddComponent<Breaker>()->onEnter = [this](engine::Collider&) { engine::Destroy(mover); };
  RunSeconds(1.5);
  EXPECT_EQ(boxLog->events, (std::vector<std::string>{"enter mover", "exit mover"}));
  EXPECT_EQ(Engine().GetSystem<engine::PhysicsWorld>()->TouchingPairCount(), 0u);
}

// Who listens is settled pair by pair: a handler that switches a listener on is felt by the very
// next pair of the same step, even on an object that was silent in an earlier pair.
TEST_F(ContactsTest, ListenerSwitchedOnByAHandlerHearsTheNextPairOfTheSameStep) {
  // The oldest collider: the low side of both pairs.
  auto* ground = MakeBox("ground", {0, -0.5f, 0}, {20, 1, 20}, Body::Static);
  auto* groundLog = ground->AddComponent<Recorder>();
  groundLog->SetEnabled(false);
  auto* first = MakeBox("first", {-2, 0.5f, 0}, glm::vec3(1), Body::Dynamic);  // resting: touches at once
  first->AddComponent<Breaker>()->onEnter = [groundLog](engine::Collider&) { groundLog->SetEnabled(true); };
  MakeBox("second", {2, 0.5f, 0}, glm::vec3(1), Body::Dynamic);
  RunSeconds(0.5);
  ASSERT_FALSE(groundLog->events.empty());
  EXPECT_EQ(groundLog->events.front(), "enter second");
  EXPECT_EQ(groundLog->Count("enter second"), 1);
  EXPECT_EQ(groundLog->Count("enter first"), 0);
}

TEST_F(ContactsTest, DynamicBoxLandingOnGroundReportsPointAndNormal) {
  MakeBox("ground", {0, -0.5f, 0}, {20, 1, 20}, Body::Static);
  auto* crate = MakeBox("crate", {0, 2, 0}, glm::vec3(1), Body::Dynamic);
  auto* log = crate->AddComponent<Recorder>();
  RunSeconds(2);
  ASSERT_EQ(log->Count("enter ground"), 1);
  EXPECT_EQ(log->Count("exit ground"), 0);
  const engine::ContactPoint& p = log->firstContacts.at(0);
  EXPECT_GT(p.normal.y, 0.99f);
  EXPECT_NEAR(p.point.y, 0.f, 0.05f);
  EXPECT_EQ(p.otherCollider->GetSceneObject().Name(), "ground");
  EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.05f);
}

}  // namespace
