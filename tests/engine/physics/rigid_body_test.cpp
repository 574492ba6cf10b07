// Rigid bodies: force modes, gravity, drag, frozen axes, sleeping, explosions, loose pieces,
// repeatability and a large pile settling.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "engine/platform/application/random.h"
#include "physics_scene.h"
#include "support/engine_fixture.h"

namespace {

using namespace physics_test;
using engine::ForceMode;
using engine::RigidBody;
using engine::SceneObject;

// Fixture for tests that either run whole frames or step the world directly. Direct steps make the
// expected velocities exact products of 0.02 s, with no dependence on how many physics steps a
// frame holds.
class RigidBodyTest : public testing_support::EngineFixture {
 protected:
  engine::PhysicsWorld& World() { return *Engine().GetSystem<engine::PhysicsWorld>(); }
  // One physics step straight away, without the rest of a frame.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) World().PhysicsStep(0.02);
  }
  // A ball that nothing but the test itself pushes: without gravity and angular drag, a velocity
  // change can be traced to one call. Its radius of 0.5 and default mass of 2 give the inertia 2/5
  // · 2 · 0.25 = 0.2 on which the torque cases are based.
  RigidBody* FloatingBody(glm::vec3 position, float mass = 2) {
    auto* o = SceneObject::Create("body");
    o->GetTransform().SetPosition(position);
    o->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    auto* body = o->AddComponent<RigidBody>();
    body->SetMass(mass);
    body->SetUseGravity(false);
    body->SetAngularDrag(0);
    return body;
  }
};

struct ModeCase {
  ForceMode mode;
  float expected;  // velocity after one 0.02 s step for 10 units on 2 kg (linear) or 1 unit on a 2 kg ball
};

// Each parameter holds a linear and an angular case, so one run checks both kinds of push for the
// same mode.
class ForceModeTest : public RigidBodyTest,
                      public ::testing::WithParamInterface<std::pair<ModeCase, ModeCase>> {};

TEST_P(ForceModeTest, ChangesVelocityAsTheModeSays) {
  auto [linear, angular] = GetParam();
  RigidBody* pushed = FloatingBody({0, 0, 0});
  pushed->AddForce({10, 0, 0}, linear.mode);
  // Stands 5 m from the first ball, so the two cannot touch and each velocity comes from its own
  // push.
  RigidBody* turned = FloatingBody({5, 0, 0});
  turned->AddTorque({0, 1, 0}, angular.mode);  // ball of 2 kg, 0.5 m: inertia 0.2 kg·m²
  // The velocities are read after exactly one step; a second one would let a continuous mode show
  // whether it was wrongly applied again, but would not match the figures in the table.
  Step();
  EXPECT_NEAR(pushed->Velocity().x, linear.expected, 1e-4f);
  EXPECT_NEAR(turned->AngularVelocity().y, angular.expected, 1e-4f);
  EXPECT_FLOAT_EQ(pushed->Velocity().y, 0.f);
}

// Force gives 10 · 0.02 / 2 = 0.1 and 1 · 0.02 / 0.2 = 0.1. Acceleration leaves out mass and
// inertia: 10 · 0.02 = 0.2 and 0.02. Impulse leaves out the time: 10 / 2 = 5 and 1 / 0.2 = 5.
// VelocityChange leaves out both, so the input is the result.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(
        std::pair{ModeCase{ForceMode::Force, 0.1f}, ModeCase{ForceMode::Force, 0.1f}},
        std::pair{ModeCase{ForceMode::Acceleration, 0.2f}, ModeCase{ForceMode::Acceleration, 0.02f}},
        std::pair{ModeCase{ForceMode::Impulse, 5.f}, ModeCase{ForceMode::Impulse, 5.f}},
        std::pair{ModeCase{ForceMode::VelocityChange, 10.f}, ModeCase{ForceMode::VelocityChange, 1.f}}));

// Five balls stand 10 m apart along z, so one run covers five independent cases without contacts
// between them.
TEST_F(RigidBodyTest, GravityDragKinematicAndFrozenAxes) {
  RigidBody* falling = FloatingBody({0, 100, 0});
  falling->SetUseGravity(true);
  RigidBody* floating = FloatingBody({0, 100, 10});
  RigidBody* dragged = FloatingBody({0, 100, 20});
  dragged->SetDrag(1);
  dragged->SetVelocity({10, 0, 0});
  RigidBody* kinematic = FloatingBody({0, 100, 30});
  kinematic->SetKinematic(true);
  // A kinematic body ignores forces, so even this direct change of velocity must leave it exactly
  // where it was.
  kinematic->AddForce({0, 100, 0}, ForceMode::VelocityChange);
  RigidBody* frozen = FloatingBody({0, 100, 40});
  frozen->SetUseGravity(true);
  frozen->SetConstraints(engine::RigidBodyConstraints::FreezePositionY |
                         engine::RigidBodyConstraints::FreezeRotation);
  // The push acts 0.5 m off the centre and would spin a free ball. With rotation and the y
  // position frozen, only x and z remain, each with 3 / 2 = 1.5 m/s.
  frozen->AddForceAtPosition({3, 3, 3}, {0.5f, 100, 40}, ForceMode::Impulse);

  RunSeconds(1);
  EXPECT_NEAR(falling->Velocity().y, -9.81f, 0.05f);
  // The exact fall is 4.905 m. Adding up gravity in steps of 0.02 s can shift that by about 0.1 m,
  // which the tolerance has to cover.
  EXPECT_NEAR(falling->GetTransform().Position().y, 100 - 4.9f, 0.15f);
  EXPECT_EQ(floating->Velocity(), glm::vec3(0.f));
  EXPECT_NEAR(dragged->Velocity().x, 10 * std::exp(-1.f), 0.1f);  // loses ~63 % in a second
  EXPECT_EQ(kinematic->GetTransform().Position(), glm::vec3(0, 100, 30));
  EXPECT_EQ(frozen->GetTransform().Position().y, 100.f);
  EXPECT_EQ(frozen->AngularVelocity(), glm::vec3(0.f));
  EXPECT_NEAR(frozen->Velocity().x, 1.5f, 1e-4f);
}

TEST_F(RigidBodyTest, RestingBodySleepsAndWakesWhenPushedOrMoved) {
  MakeBox("ground", {0, -0.5f, 0}, {20, 1, 20}, Body::Static);
  // Starts with its lower face 0.1 m above the ground, so it has to fall, land and come to rest
  // before it may sleep.
  auto* body = MakeBox("crate", {0, 0.6f, 0}, glm::vec3(1), Body::Dynamic)->GetComponent<RigidBody>();
  RunSeconds(4);
  ASSERT_TRUE(body->IsSleeping());
  body->AddForce({0, 3, 0}, ForceMode::VelocityChange);
  // Checked before a step runs: the push itself must wake the body, or the next step could pass it
  // over.
  EXPECT_FALSE(body->IsSleeping());
  RunSeconds(0.1);
  EXPECT_GT(body->GetTransform().Position().y, 0.6f);
  // Put to sleep in mid-air, so the wake-up below can be due only to the changed position.
  body->Sleep();
  EXPECT_TRUE(body->IsSleeping());
  // Put somewhere by hand: the body starts from there.
  body->GetTransform().SetPosition({5, 3, 0});
  RunSeconds(0.1);
  EXPECT_FALSE(body->IsSleeping());
  EXPECT_NEAR(body->GetTransform().Position().x, 5.f, 1e-3f);
  // Having dropped below 3 shows that gravity acts on it again, not just that the sleep flag is
  // cleared.
  EXPECT_LT(body->GetTransform().Position().y, 3.f);
}

struct ExplosionCase {
  float gap;      // metres from the centre to the body's nearest face
  float upwards;  // upward modifier, metres
  glm::vec2 dv;   // expected velocity change (x, y) for strength 10, radius 10, in m/s
};

class ExplosionTest : public RigidBodyTest, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(ExplosionTest, FallsOffLinearlyToTheRadius) {
  const ExplosionCase& c = GetParam();
  // The box is 1 m wide, so adding half of it to the gap puts the near face, not the centre, at
  // the stated distance.
  auto* o = MakeBox("piece", {c.gap + 0.5f, 0, 0}, glm::vec3(1), Body::Dynamic);
  auto* body = o->GetComponent<RigidBody>();
  body->SetUseGravity(false);
  body->AddExplosionForce(10, {0, 0, 0}, 10, c.upwards, ForceMode::VelocityChange);
  // Read without a step, because a velocity change takes effect during the call.
  EXPECT_NEAR(body->Velocity().x, c.dv.x, 1e-3f);
  EXPECT_NEAR(body->Velocity().y, c.dv.y, 1e-3f);
}

// Strength falls by the share of the radius covered up to the nearest face: at 2.5 it is 10 · (1 -
// 0.25) = 7.5, at 9.9 it is 0.1. The upward modifier bends the direction only; the last case still
// uses the distance 5 for the fall-off.
INSTANTIATE_TEST_SUITE_P(Distances, ExplosionTest,
                         ::testing::Values(ExplosionCase{0, 0, {10, 0}}, ExplosionCase{2.5f, 0, {7.5f, 0}},
                                           ExplosionCase{5, 0, {5, 0}}, ExplosionCase{9.9f, 0, {0.1f, 0}},
                                           ExplosionCase{10.01f, 0, {0, 0}},  // just outside the radius
                                           // Direction from 2 m below the centre: (5, 2) normalised, times 5.
                                           ExplosionCase{
                                               5, 2, {5 * 5 / std::sqrt(29.f), 5 * 2 / std::sqrt(29.f)}}));

TEST_F(RigidBodyTest, ExplosionWithoutRadiusLimitAndOnKinematicBodies) {
  RigidBody* far = FloatingBody({100.5f, 0, 0}, 1);
  // A radius of 0 means no limit and no fall-off, so the full 10 m/s arrives even 100 m away.
  far->AddExplosionForce(10, {0, 0, 0}, 0, 0, ForceMode::VelocityChange);
  EXPECT_NEAR(far->Velocity().x, 10.f, 1e-3f);
  RigidBody* kinematic = FloatingBody({1, 0, 0}, 1);
  kinematic->SetKinematic(true);
  kinematic->AddExplosionForce(10, {0, 0, 0}, 10, 0, ForceMode::VelocityChange);
  Step();
  EXPECT_EQ(kinematic->GetTransform().Position(), glm::vec3(1, 0, 0));
}

// The broken-barrier case: the pieces of a shatter object sit packed together, each gets an
// impulse with components drawn from [-20, 20], and they fly apart.
std::vector<RigidBody*> PackedPieces(SceneObject& parent) {
  std::vector<RigidBody*> pieces;
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i pick the side on each axis; i = 5 gives (0.25, 0.75, 0.25). The
    // cubes of 0.5 m meet face to face without overlapping, and the lowest faces are at y = 0.5.
    glm::vec3 at(0.25f * (i & 1 ? 1 : -1), 1 + 0.25f * (i & 2 ? 1 : -1), 0.25f * (i & 4 ? 1 : -1));
    auto* piece = MakeBox("piece", at, glm::vec3(0.5f), Body::Dynamic);
    piece->GetTransform().SetParent(&parent.GetTransform());
    pieces.push_back(piece->GetComponent<RigidBody>());
  }
  return pieces;
}

void Shatter(const std::vector<RigidBody*>& pieces) {
  for (RigidBody* piece : pieces) {
    // Each piece uses up three numbers in the order x, y, z. Changing that order, or the order of
    // the pieces, changes what a given seed produces.
    float x = engine::Random::Range(-20.f, 20.f);
    float y = engine::Random::Range(-20.f, 20.f);
    float z = engine::Random::Range(-20.f, 20.f);
    piece->AddForce({x, y, z}, ForceMode::Impulse);
  }
}

// Mean distance of the pieces from their common centre, so a group that falls or drifts as a whole
// keeps its value. The list must not be empty, because its size is a divisor.
float Spread(const std::vector<RigidBody*>& pieces) {
  glm::vec3 centre(0.f);
  for (RigidBody* p : pieces) centre += p->GetTransform().Position();
  centre /= static_cast<float>(pieces.size());
  float spread = 0;
  for (RigidBody* p : pieces) spread += glm::length(p->GetTransform().Position() - centre);
  return spread / static_cast<float>(pieces.size());
}

TEST_F(RigidBodyTest, RandomImpulsesFlingPackedPiecesApart) {
  engine::Random::InitState(1);  // the impulses a fresh process draws, whatever ran before
  MakeBox("ground", {0, -0.5f, 0}, {100, 1, 100}, Body::Static);
  auto* shatter = SceneObject::Create("shatter");
  auto pieces = PackedPieces(*shatter);
  RunFrames(2);
  float before = Spread(pieces);
  Shatter(pieces);
  RunSeconds(0.5);
  // Packed pieces sit 0.25 · √3 ≈ 0.43 from their centre, so this confirms that they had not been
  // pushed apart before the impulses.
  EXPECT_LT(before, 0.5f);
  EXPECT_GT(Spread(pieces), 3.f);
  for (RigidBody* p : pieces) EXPECT_GT(glm::length(p->Velocity()), 0.5f);
}

// The same inputs give the same results, bit for bit, in a fresh engine each time.
std::vector<glm::vec3> RunShatterScene(std::uint32_t seed) {
  // Has to come first, since the objects below are created in its engine. That engine ends with
  // the function, so the results are returned as plain vectors and not as bodies.
  testing_support::EngineHarness harness;
  engine::Random::InitState(seed);
  MakeBox("ground", {0, -0.5f, 0}, {100, 1, 100}, Body::Static);
  // Each crate sits 0.1 m above the one below and 0.3 m to its side, so the leaning stack topples
  // and produces many contacts for the comparison.
  for (int i = 0; i < 20; ++i) MakeBox("crate", {0.3f * i, 0.5f + 1.1f * i, 0}, glm::vec3(1), Body::Dynamic);
  auto* shatter = SceneObject::Create("shatter");
  auto pieces = PackedPieces(*shatter);
  harness.RunFrames(3);
  Shatter(pieces);
  harness.RunSeconds(3);
  std::vector<glm::vec3> out;
  // Results are compared by index, so the order in which the bodies are found must also repeat
  // between runs.
  for (auto* body : engine::FindObjectsOfType<RigidBody>()) {
    out.push_back(body->GetTransform().Position());
    out.push_back(glm::eulerAngles(body->GetTransform().Rotation()));
  }
  return out;
}

TEST(PhysicsDeterminism, SameInputsSameResults) {
  auto first = RunShatterScene(7);
  auto second = RunShatterScene(7);
  // 20 crates and 8 pieces give 28 bodies with two vectors each; the ground has no body.
  ASSERT_EQ(first.size(), 56u);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, RunShatterScene(8));  // the seed does reach the pieces
}

TEST_F(RigidBodyTest, ThousandDebrisBoxesSettleOnTheGround) {
  MakeBox("ground", {0, -0.5f, 0}, {60, 1, 60}, Body::Static);
  std::vector<RigidBody*> debris;
  for (int i = 0; i < 1000; ++i) {
    // Fills 20 columns, 10 rows and 5 layers. For i = 437 that is column 17, layer 2 and row 1, so
    // (5.9, 1.9, -5.3). A spacing of 0.7 leaves 0.3 m between boxes, so none overlap at the start.
    glm::vec3 at(-6 + 0.7f * (i % 20), 0.5f + 0.7f * (i / 200), -6 + 0.7f * ((i / 20) % 10));
    debris.push_back(MakeBox("debris", at, glm::vec3(0.4f), Body::Dynamic)->GetComponent<RigidBody>());
  }
  RunSeconds(5);
  int asleep = 0;
  float lowest = 1e9f;
  for (RigidBody* d : debris) {
    lowest = std::min(lowest, d->GetTransform().Position().y);
    asleep += d->IsSleeping();
  }
  EXPECT_GT(lowest, 0.15f);  // half a box (0.2 m) above the ground's top, less a little sinking
  // Leaves room for up to 50 boxes that are still rocking or sliding after five seconds.
  EXPECT_GE(asleep, 950);
}

}  // namespace
