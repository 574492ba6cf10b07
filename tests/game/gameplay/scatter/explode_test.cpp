// Loosening fragments near a hit point, and the component that breaks its object on impact.
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/application/random.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "game/gameplay/scatter/explode.h"
#include "game/gameplay/scatter/explode_on_impact_script.h"
#include "support/engine_fixture.h"

namespace {

using testing_support::EngineFixture;

// Tests here set up small boxes around a hit point at the origin, run the explosion, and read the
// result from each object's name, collider size and body.
class ExplodeTest : public EngineFixture {
 protected:
  engine::SceneObject* Piece(const std::string& name, glm::vec3 at, bool body = false) {
    auto* o = engine::SceneObject::Create(name);
    o->GetTransform().SetPosition(at);
    // Half a unit differs from the 0.2 that loosened fragments end up with, so the size alone
    // shows which pieces were changed.
    o->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.5f));
    // With gravity off, the body's velocity comes from the explosion's push and not from falling.
    if (body) o->AddComponent<engine::RigidBody>()->SetUseGravity(false);
    return o;
  }
};

TEST_F(ExplodeTest, LoosensTheFragmentsInTheCapsuleAndPushesDebrisHarder) {
  auto* a = Piece("Krell_1", {0.5f, 0.f, 0.f});
  // At 3 units up this is twice the 1.5 radius away, yet it must be loosened, because the reach
  // extends upwards and is not a sphere.
  auto* b = Piece("Krell_7", {0.f, 3.f, 0.f});  // up the capsule
  auto* loose = Piece("KrellDebris_4", {-0.5f, 0.f, 0.f}, true);
  auto* rock = Piece("Rock", {0.f, 0.f, 0.5f});
  auto* far = Piece("Krell_2", {5.f, 0.f, 0.f});

  // Only a and b count. The loose debris is pushed but was already free, the rock is near but is
  // no fragment, and Krell_2 is 5 units to the side.
  EXPECT_EQ(KrellScatter::Explode::Run(glm::vec3(0.f), 1.5f, 10.f), 2);

  EXPECT_EQ(a->Name(), "KrellDebris_1");
  EXPECT_EQ(b->Name(), "KrellDebris_7");  // the fragment's number is kept
  EXPECT_EQ(far->Name(), "Krell_2");
  EXPECT_EQ(rock->Name(), "Rock");
  for (auto* o : {a, b}) {
    EXPECT_NE(o->GetComponent<engine::RigidBody>(), nullptr);
    EXPECT_EQ(o->GetComponent<engine::BoxCollider>()->Size(), glm::vec3(0.2f));
  }
  EXPECT_EQ(far->GetComponent<engine::RigidBody>(), nullptr);
  EXPECT_EQ(rock->GetComponent<engine::RigidBody>(), nullptr);
  // Debris that is already loose is not shrunk a second time.
  EXPECT_EQ(loose->GetComponent<engine::BoxCollider>()->Size(), glm::vec3(0.5f));

  RunUntil([] { return engine::Time::fixedTime() > 0.05; });
  // Debris already loose flies away from the hit point (-x), faster than the fresh piece (+x).
  auto* looseBody = loose->GetComponent<engine::RigidBody>();
  // Both pieces start 0.5 from the hit point on opposite sides, so distance cannot explain a
  // difference in speed.
  auto* freshBody = a->GetComponent<engine::RigidBody>();
  EXPECT_LT(looseBody->Velocity().x, 0.f);
  EXPECT_GT(freshBody->Velocity().x, 0.f);
  EXPECT_GT(-looseBody->Velocity().x, freshBody->Velocity().x);
}

TEST_F(ExplodeTest, NothingNearbyLoosensNothing) {
  Piece("Krell_1", {10.f, 0.f, 0.f});
  EXPECT_EQ(KrellScatter::Explode::Run(glm::vec3(0.f), 1.5f, 10.f), 0);
}

TEST_F(ExplodeTest, AnObjectThatHitsSomethingBreaksAndItsPiecesNearTheContactFall) {
  // A fixed seed makes the pot break the same way on each run.
  engine::Random::InitState(3);
  auto* ground = engine::SceneObject::Create("Ground");
  // The ground is 1 thick and centred at -0.5, so its top lies at y = 0. The pot's underside
  // starts at 1 - 0.25 = 0.75 and has that far to fall.
  ground->GetTransform().SetPosition({0.f, -0.5f, 0.f});
  ground->AddComponent<engine::BoxCollider>()->SetSize({20.f, 1.f, 20.f});

  auto* pot = engine::SceneObject::Create("Pot");
  pot->GetTransform().SetPosition({0.f, 1.f, 0.f});
  pot->AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::Box(glm::vec3(0.5f));
  pot->AddComponent<engine::MeshRenderer>();
  pot->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.5f));
  pot->AddComponent<engine::RigidBody>();
  pot->AddComponent<KrellScatter::ExplodeOnImpactScript>();

  // The search goes by name because the pot is destroyed when it breaks, so its pointer must not
  // be used after this.
  ASSERT_TRUE(RunUntil([] { return engine::FindObjectByName("Pot") == nullptr; }, 300));
  int debris = 0;
  // Matching the prefix at position 0 counts only pieces that were loosened after the break. How
  // many there are depends on the fragments, so one is enough.
  for (auto* body : engine::FindObjectsOfType<engine::RigidBody>())
    debris += body->GetSceneObject().Name().rfind("KrellDebris_", 0) == 0;
  EXPECT_GT(debris, 0);
}

}  // namespace
