// Overlap and ray queries, and the collider facts they rest on (bounds, nearest points, the
// attached body, tags).
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/layers.h"
#include "physics_scene.h"
#include "support/engine_fixture.h"

namespace {

using namespace physics_test;
using engine::Collider;
using engine::Physics;
using engine::QueryTriggers;
using engine::SceneObject;

// Turns colliders into names in the order given, so a comparison with a literal list checks the
// ranking as well as the membership.
std::vector<std::string> Names(const std::vector<Collider*>& found) {
  std::vector<std::string> out;
  for (Collider* c : found) out.push_back(c->GetSceneObject().Name());
  return out;
}

class QueriesTest : public testing_support::EngineFixture {};

TEST_F(QueriesTest, OverlapSphereNearestFirstThenOldestAndFilters) {
  MakeBox("far", {4, 0, 0}, glm::vec3(1), Body::Static);
  MakeBox("tieA", {0, 0, 2.5f}, glm::vec3(1), Body::Static);
  MakeBox("near", {1, 0, 0}, glm::vec3(1), Body::Dynamic)
      ->GetComponent<engine::RigidBody>()
      ->SetUseGravity(false);
  MakeBox("tieB", {0, 0, -2.5f}, glm::vec3(1), Body::Static);  // same distance as tieA, younger
  MakeBox("zone", {0, 3, 0}, glm::vec3(1), Body::Static, true);
  auto* particle = MakeBox("particle", {-1, 0, 0}, glm::vec3(0.2f), Body::Static);
  particle->SetLayer(engine::Layers::NameToLayer("Particle"));
  // Its near face is 2.5 away, well within the radius of 4, so nothing but the disabled collider
  // can keep it out of the result.
  MakeBox("off", {0, -3, 0}, glm::vec3(1), Body::Static)->GetComponent<Collider>()->SetEnabled(false);
  MakeBox("beyond", {10, 0, 0}, glm::vec3(1), Body::Static);

  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 4)),
            (std::vector<std::string>{"near", "particle", "tieA", "tieB", "zone", "far"}));
  // Inverting the mask clears the one Particle bit and leaves the other layers in, so the query
  // below loses the particle to the mask and the zone to the trigger setting. The remaining names
  // keep their order.
  unsigned noParticles = ~engine::Layers::Mask({"Particle"});
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 4, noParticles, QueryTriggers::Ignore)),
            (std::vector<std::string>{"near", "tieA", "tieB", "far"}));
  // The closest surface is the face of near at 0.5, so a radius of 0.2 reaches nothing and the
  // result is an empty list.
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.2f).empty());
}

// The boxes on the axis stand at both ends and in the middle, so a query that tested the end
// spheres alone would miss the middle one. The near face of aside is 2.5 from the axis, outside
// the radius of 1.
TEST_F(QueriesTest, OverlapCapsuleCoversTheWholeSegment) {
  MakeBox("start", {0, 0, 0}, glm::vec3(1), Body::Static);
  MakeBox("middle", {0, 0, 10}, glm::vec3(1), Body::Static);
  MakeBox("end", {0, 0, 20}, glm::vec3(1), Body::Static);
  MakeBox("aside", {3, 0, 10}, glm::vec3(1), Body::Static);
  auto found = Names(Physics::OverlapCapsule({0, 0, 0}, {0, 0, 20}, 1));
  // The axis runs through these three boxes, so their ranking by distance says little; sorting
  // makes the check one of membership only.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"end", "middle", "start"}));
  // A very short capsule with a radius of 2.6 just reaches the face of aside at 2.5, though its
  // centre is 3 away: the surface counts, not the centre. The names are left unsorted here, so the
  // nearer box must come first.
  EXPECT_EQ(Names(Physics::OverlapCapsule({0, 0, 10}, {0, 0, 10.1f}, 2.6f)),
            (std::vector<std::string>{"middle", "aside"}));
}

TEST_F(QueriesTest, RaycastReportsPointNormalDistanceAndCollider) {
  MakeBox("wall", {0, 0, 10}, {4, 4, 1}, Body::Static);
  MakeBox("post", {0, 0, 5}, glm::vec3(1), Body::Static, true);
  // The direction has length 2 on purpose. The distance must still come out in metres, 4.5 to the
  // front face of the post (5 - 0.5), and not as 2.25 multiples of the direction.
  auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 2});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->GetSceneObject().Name(), "post");
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.f, 1e-4f);
  EXPECT_EQ(hit->rigidBody, nullptr);

  // With triggers ignored the ray passes through the post and stops at the wall, whose front face
  // is at 10 - 0.5 = 9.5.
  auto solid =
      Physics::Raycast({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, Physics::kAllLayers, QueryTriggers::Ignore);
  ASSERT_TRUE(solid);
  EXPECT_EQ(solid->collider->GetSceneObject().Name(), "wall");
  EXPECT_NEAR(solid->distance, 9.5f, 1e-3f);

  auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_LT(all[0].distance, all[1].distance);
  // The nearest face is at 4.5, so a reach of 4.4 ends just short of it.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}));
}

// Two colliders share one object and one body, so the object's name could not tell them apart; the
// hit has to carry the collider itself. The body is added after both colliders and no frame runs
// before the rays, so the queries must take in the new components by themselves.
TEST_F(QueriesTest, RaycastNamesTheChildColliderOfABodyAndItsBody) {
  auto* o = SceneObject::Create("body");
  auto* low = o->AddComponent<engine::BoxCollider>();
  auto* high = o->AddComponent<engine::BoxCollider>();
  // Lifts this collider 3 m above the other, so that the ray at height 3 and the ray at height 0
  // each have their own target.
  high->SetCenter({0, 3, 0});
  auto* body = o->AddComponent<engine::RigidBody>();
  body->SetKinematic(true);
  auto hitHigh = Physics::Raycast({-5, 3, 0}, {1, 0, 0});
  auto hitLow = Physics::Raycast({-5, 0, 0}, {1, 0, 0});
  ASSERT_TRUE(hitHigh && hitLow);
  EXPECT_EQ(hitHigh->collider, high);
  EXPECT_EQ(hitLow->collider, low);
  EXPECT_EQ(hitLow->rigidBody, body);
  EXPECT_EQ(low->AttachedRigidBody(), body);
}

TEST_F(QueriesTest, MovedStaticColliderIsFoundAtItsNewPlace) {
  auto* box = MakeBox("box", {0, 0, 0}, glm::vec3(1), Body::Static);
  // Lets the physics take in the box at the origin first; otherwise the later move would only test
  // a first placement.
  RunFrames(2);
  // No frame runs between this move and the two queries, so a query has to pick up changed
  // transforms before it answers.
  box->GetTransform().SetPosition({0, 0, 10});
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1).empty());
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 10}, 1).size(), 1u);
  // And a falling body lands on it there.
  auto* crate = MakeBox("crate", {0, 3, 10}, glm::vec3(1), Body::Dynamic);
  // The box top is at 0.5 and the crate's half height is 0.5, so the crate comes to rest with its
  // centre at 1.
  RunSeconds(2);
  EXPECT_NEAR(crate->GetTransform().Position().y, 1.f, 0.05f);
}

// A static collider under a parent follows every change above it: a move, a turn and a scale of
// the parent or the grandparent, each made after the physics has seen it in place.
TEST_F(QueriesTest, ColliderUnderAParentFollowsEveryChangeAboveIt) {
  auto* top = SceneObject::Create("top");
  auto* middle = SceneObject::Create("middle");
  middle->GetTransform().SetParent(&top->GetTransform());
  auto* box = MakeBox("box", {0, 0, 5}, glm::vec3(1), Body::Static);
  box->GetTransform().SetParent(&middle->GetTransform());
  // Returns the point hit, or a far-off point on a miss, so that a miss fails the comparison with
  // a clear number instead of reading an empty result.
  auto hitAt = [](glm::vec3 from, glm::vec3 towards) {
    auto hit = Physics::Raycast(from, towards - from);
    return hit ? hit->point : glm::vec3(-1000.f);
  };
  RunFrames(2);
  EXPECT_NEAR(hitAt({0, 0, 0}, {0, 0, 5}).z, 4.5f, 1e-3f);

  // The box moves along to (10, 0, 5), so the same ray shifted by 10 sees the same depth, and the
  // ray along the old line must find nothing left behind.
  top->GetTransform().SetPosition({10, 0, 0});  // grandparent moved
  RunFrames(1);
  EXPECT_NEAR(hitAt({10, 0, 0}, {10, 0, 5}).z, 4.5f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.f));

  // The ray follows without a frame in between. The turn takes the box's offset (0, 0, 5) to (5,
  // 0, 0), which puts its centre at x = 15 and its near face at 14.5.
  middle->GetTransform().SetLocalEulerAngles({0, 90, 0});  // parent turned: the box now at +x
  EXPECT_NEAR(hitAt({10, 0, 0}, {15, 0, 0}).x, 14.5f, 1e-3f);

  // The offset grows from 5 to 10 and the half size from 0.5 to 1, so the centre is at x = 20 and
  // the near face at 19.
  top->GetTransform().SetLocalScale(glm::vec3(2));  // grandparent scaled: twice as far, twice the size
  RunFrames(1);
  EXPECT_NEAR(hitAt({10, 0, 0}, {20, 0, 0}).x, 19.f, 1e-3f);
}

// RaycastFirst is RaycastAll's first hit that the predicate accepts: the same collider at the
// same distance, equal distances going to the older collider, a collider the ray starts in unmet.
TEST_F(QueriesTest, RaycastFirstIsTheFirstAcceptedHitOfRaycastAll) {
  // Surrounds the ray's origin, so it must never be reported, even when the predicate accepts
  // nothing else.
  MakeBox("inside", {0, 0, 0}, glm::vec3(2), Body::Static, true);
  MakeBox("twinOld", {0, 0, 4}, glm::vec3(1), Body::Static, true);
  // Same place and size as twinOld, so both are hit at 3.5 and only age separates them. Creating
  // it earlier would reverse the expected names below.
  MakeBox("twinNew", {0, 0, 4}, glm::vec3(1), Body::Static, true);
  MakeBox("solid", {0, 0, 6}, glm::vec3(1), Body::Static);
  MakeBox("far", {0, 0, 9}, {3, 3, 1}, Body::Static, true);
  auto* mover = MakeBox("mover", {0, 0, 12}, glm::vec3(1), Body::Dynamic);
  mover->GetComponent<engine::RigidBody>()->SetUseGravity(false);
  RunFrames(1);

  const struct {
    const char* name;
    std::function<bool(const Collider&)> accept;
    const char* expected;  // null: nothing
  } cases[] = {
      {"anything", [](const Collider&) { return true; }, "twinOld"},
      {"not the older twin", [](const Collider& c) { return c.GetSceneObject().Name() != "twinOld"; },
       "twinNew"},
      {"solids only", [](const Collider& c) { return !c.IsTrigger(); }, "solid"},
      {"the one it starts in", [](const Collider& c) { return c.GetSceneObject().Name() == "inside"; },
       nullptr},
      {"bodies only", [](const Collider& c) { return c.AttachedRigidBody() != nullptr; }, "mover"},
  };
  // The long reach covers the whole row. The short one ends exactly at the front face of far (9 -
  // 0.5) and before mover at 11.5, so both queries must treat the limit alike.
  for (float reach : {20.f, 8.5f}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " within " + std::to_string(reach));
      const auto first = Physics::RaycastFirst({0, 0, 0}, {0, 0, 3}, reach, c.accept);
      const engine::RaycastHit* expected = nullptr;
      // Kept in a named variable because expected points into it and is read until the end of the
      // loop body.
      const auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 3}, reach);
      for (const auto& hit : all)
        if (c.accept(*hit.collider)) {
          expected = &hit;
          break;
        }
      // Stops the test on a mismatch, so expected is not null wherever it is read below.
      ASSERT_EQ(first.has_value(), expected != nullptr);
      if (!first) continue;
      EXPECT_EQ(first->collider, expected->collider);
      // Compared exactly, without a tolerance: both queries have to arrive at the same floats, not
      // merely at close ones.
      EXPECT_EQ(first->distance, expected->distance);
      EXPECT_EQ(first->point, expected->point);
      EXPECT_EQ(first->normal, expected->normal);
      EXPECT_EQ(first->rigidBody, expected->rigidBody);
      if (reach == 20.f) {
        EXPECT_EQ(first->collider->GetSceneObject().Name(), c.expected);
      }
    }
  }
  // A zero direction gives no hit, although the predicate accepts everything and the origin lies
  // inside a box.
  EXPECT_FALSE(Physics::RaycastFirst({0, 0, 0}, {0, 0, 0}, 20.f, [](const Collider&) { return true; }));
}

TEST_F(QueriesTest, TriangleMeshGroundHoldsBodiesAndAnswersRays) {
  auto* ground = SceneObject::Create("ground");
  // Two triangles make a 20 by 20 m square and share the diagonal x = z. Their index order makes
  // both face up: for 0, 2, 1 the edges (20, 0, 20) and (20, 0, 0) have a cross product along +y.
  ground->AddComponent<engine::MeshCollider>()->SetMesh(
      {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
  auto* ball = SceneObject::Create("ball");
  // Falls right onto the shared diagonal, as the ray at (3, 3) does too, so a seam between the
  // triangles would show up as a ball or a ray going through.
  ball->GetTransform().SetPosition({1, 2, 1});
  ball->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
  ball->AddComponent<engine::RigidBody>();
  RunSeconds(2);
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.05f);
  auto hit = Physics::Raycast({3, 5, 3}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 0.f, 1e-3f);
  // The sign is left open, so the test does not fix which side of a triangle the normal belongs
  // to.
  EXPECT_NEAR(std::abs(hit->normal.y), 1.f, 1e-4f);
  // One vertex and two indices cannot form a triangle, so the mesh is refused with an exception.
  EXPECT_THROW(ground->GetComponent<engine::MeshCollider>()->SetMesh({{0, 0, 0}}, {0, 0}),
               std::invalid_argument);
}

TEST_F(QueriesTest, BoundsAndNearestPointsFollowScaleRotationAndCentre) {
  auto* o = SceneObject::Create("shapes");
  o->GetTransform().SetPosition({1, 2, 3});
  o->GetTransform().SetLocalScale({2, 2, 2});
  auto* box = o->AddComponent<engine::BoxCollider>();
  // The local centre (0, 1, 0) scaled by 2 and moved by (1, 2, 3) gives (1, 4, 3), and the half
  // size 0.5 becomes 1. The top face is therefore at y = 5, which is the nearest point to (1, 10,
  // 3) further down.
  box->FitToBounds(engine::Bounds{{0, 1, 0}, {0.5f, 0.5f, 0.5f}});
  auto* capsule = o->AddComponent<engine::CapsuleCollider>();
  capsule->SetDirection(engine::CapsuleCollider::Axis::X);  // 2 m long, 0.5 m radius, scaled by 2
  EXPECT_NEAR(glm::distance(box->GetBounds().center, glm::vec3(1, 4, 3)), 0.f, 1e-4f);
  EXPECT_NEAR(box->GetBounds().extents.y, 1.f, 1e-4f);
  EXPECT_NEAR(capsule->GetBounds().extents.x, 2.f, 1e-4f);
  EXPECT_NEAR(capsule->GetBounds().extents.y, 1.f, 1e-4f);
  // Half the scaled length is 2, so the tip of the capsule lies at x = 1 + 2 = 3.
  EXPECT_NEAR(glm::distance(capsule->ClosestPoint({10, 2, 3}), glm::vec3(3, 2, 3)), 0.f, 1e-4f);
  EXPECT_NEAR(glm::distance(box->ClosestPoint({1, 10, 3}), glm::vec3(1, 5, 3)), 0.f, 1e-4f);

  o->GetTransform().SetEulerAngles({0, 0, 90});  // the capsule now runs along y
  EXPECT_NEAR(capsule->GetBounds().extents.y, 2.f, 1e-3f);
  // A disabled collider reports bounds with no extent instead of its last ones.
  box->SetEnabled(false);
  EXPECT_EQ(box->GetBounds().extents, glm::vec3(0.f));
}

TEST_F(QueriesTest, AttachedBodyIsTheOwnOrNearestParentBody) {
  auto* hero = MakeBox("hero", {0, 0, 0}, glm::vec3(1), Body::Kinematic);
  auto* body = hero->GetComponent<engine::RigidBody>();
  // Created as a plain static trigger with no body of its own and only then parented, so its
  // attached body has to be found again through the parent.
  auto* early = MakeBox("early", {0, 0, 2}, glm::vec3(1), Body::Static, true);
  early->GetTransform().SetParent(&hero->GetTransform());
  auto* stray = MakeBox("stray", {5, 0, 0}, glm::vec3(1), Body::Static);
  RunFrames(2);  // a new parent is noticed at the next step
  EXPECT_EQ(early->GetComponent<Collider>()->AttachedRigidBody(), body);
  EXPECT_EQ(stray->GetComponent<Collider>()->AttachedRigidBody(), nullptr);
  // Disabling the body detaches both the child's collider and the hero's own one at once, with no
  // step in between.
  body->SetEnabled(false);
  EXPECT_EQ(early->GetComponent<Collider>()->AttachedRigidBody(), nullptr);
  EXPECT_EQ(hero->GetComponent<Collider>()->AttachedRigidBody(), nullptr);

  // With its body back, the child trigger moves with the hero and meets a static enemy.
  body->SetEnabled(true);
  auto* enemy = MakeBox("enemy", {0, 0, 6}, glm::vec3(1), Body::Static);
  enemy->SetTag("Enemy");
  auto* log = early->AddComponent<Recorder>();
  // The trigger sits 2 m ahead of the hero and lands at z = 6, right inside the enemy. The hero's
  // own box ends at 4.5 and the enemy begins at 5.5, so the event can come only from the trigger.
  // Over three frames it must be counted once.
  hero->GetTransform().SetPosition({0, 0, 4});
  RunFrames(3);
  EXPECT_EQ(log->Count("trigger-enter enemy"), 1);
}

TEST_F(QueriesTest, TagsCompareExactly) {
  for (const char* tag : {"Barriere", "SpeedUp", "Win", "onboarding", "Enemy", "Kill", "Road_Rotator",
                          "Player", "Coin", "Finish"}) {
    auto* o = MakeBox(tag, {0, 0, 0}, glm::vec3(1), Body::Static);
    o->SetTag(tag);
    // The boxes of earlier rounds stay at the same spot. Equal distances list the older collider
    // first, so the last entry is the box made in this round.
    Collider* found = Physics::OverlapSphere({0, 0, 0}, 0.1f).back();
    EXPECT_TRUE(found->CompareTag(tag));
    EXPECT_FALSE(found->CompareTag(std::string(tag) + " "));
    std::string lower(tag);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(ch));
    // A tag that is already lower case, such as onboarding, equals its lowered copy and would
    // rightly match, so it is left out.
    if (lower != tag) {
      EXPECT_FALSE(found->CompareTag(lower));
    }
  }
}

}  // namespace
