// The explosive props on the simulated clock: an enemy's death (pieces pushed within the force
// and torque bounds at the next frame, the enemy gone after 1 s and its pieces after 2 s), the
// missed-enemy counter, and the area blast that spares everything from the hero's collider on.
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "game/economy/ko_inventory_and_stats_manager.h"
#include "game/gameplay/qo_explosion.h"
#include "game/gameplay/qo_explosive_item.h"
#include "game/gameplay/qo_stat_collider_logic.h"
#include "support/core_fixture.h"

namespace {

using KO::Scripts::KoInventoryAndStatsManager;
using testing_support::CoreFixture;

class ExplosivePropsTest : public CoreFixture {
 protected:
  // An enemy with an intact model, a weapon and a broken version of `pieces` parts (1 kg, no
  // gravity, so a piece's velocity after the push is the impulse itself).
  QoExplosiveItem* MakeEnemy(int pieces) {
    auto* parent = engine::SceneObject::Create("Track");
    auto* o = engine::SceneObject::Create("Enemy");
    o->SetTag("Enemy");
    o->GetTransform().SetParent(&parent->GetTransform(), false);
    auto* enemy = o->AddComponent<QoExplosiveItem>();
    enemy->collider = o->AddComponent<engine::BoxCollider>();
    auto child = [o](const char* name) {
      auto* c = engine::SceneObject::Create(name);
      c->GetTransform().SetParent(&o->GetTransform(), false);
      return c;
    };
    enemy->intialModelReference = child("Model");
    enemy->weapon = child("Weapon");
    engine::SceneObject* broken = child("Broken");
    for (int i = 0; i < pieces; ++i) {
      auto* piece = engine::SceneObject::Create("Piece");
      piece->GetTransform().SetParent(&broken->GetTransform(), false);
      piece->GetTransform().SetLocalPosition({static_cast<float>(i) * 2.f, 1.f, 0.f});
      piece->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.3f));
      piece->AddComponent<engine::RigidBody>()->SetUseGravity(false);
    }
    broken->SetActive(false);
    enemy->destructionReference = broken;
    return enemy;
  }
};

TEST_F(ExplosivePropsTest, ADeadEnemysPiecesFlyWithinTheBoundsAndGoAfterTwoSeconds) {
  QoExplosiveItem* enemy = MakeEnemy(6);
  RunFrame();  // start-up: the pieces are collected and moved beside the enemy
  ASSERT_EQ(enemy->destructionChilds.size(), 6u);
  engine::Ref<engine::SceneObject> body = &enemy->GetSceneObject();
  engine::Ref<engine::SceneObject> broken = enemy->destructionReference;
  EXPECT_NE(broken->GetTransform().Parent(), &body->GetTransform()) << "the pieces must outlive the enemy";

  enemy->DestroyEnemyForce(100.f, 20.f);
  EXPECT_FALSE(enemy->collider->Enabled());
  EXPECT_FALSE(enemy->intialModelReference->ActiveSelf());
  EXPECT_TRUE(broken->ActiveSelf());
  RunFrame();  // the push comes at the start of the next frame
  EXPECT_FALSE(enemy->weapon) << "the weapon goes at death";
  bool anyMoving = false;
  for (const auto& piece : enemy->destructionChilds) {
    glm::vec3 v = piece->Velocity();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_LE(std::abs(v[axis]), 100.f + 1e-3f);
    }
    anyMoving = anyMoving || glm::length(v) > 1.f;
  }
  EXPECT_TRUE(anyMoving);

  RunSeconds(0.9);
  EXPECT_TRUE(body) << "the enemy stays for 1 s";
  RunSeconds(0.2);
  EXPECT_FALSE(body);
  EXPECT_TRUE(broken);
  RunSeconds(1.0);
  EXPECT_FALSE(broken) << "the pieces go 2 s after death";
}

TEST_F(ExplosivePropsTest, AMissedEnemyEndsTheComboAndGoesASecondLater) {
  auto* inventory = KoInventoryAndStatsManager::Instance();
  inventory->skeletonsKilledComboSequence = 4;
  auto* counter = engine::SceneObject::Create("MissedEnemyCounter");
  counter->AddComponent<engine::RigidBody>()->SetKinematic(true);
  counter->AddComponent<QoStatColliderLogic>();
  auto* box = counter->AddComponent<engine::BoxCollider>();
  box->SetTrigger(true);
  box->SetSize({12.f, 4.f, 1.f});
  QoExplosiveItem* enemy = MakeEnemy(0);
  engine::Ref<engine::SceneObject> missed = &enemy->GetSceneObject();
  auto* kill = engine::SceneObject::Create("Crate");
  kill->SetTag("Kill");
  kill->AddComponent<engine::BoxCollider>();
  RunFrames(3);
  EXPECT_EQ(inventory->numberOfSkeletonsMissed, 1);
  EXPECT_EQ(inventory->numberOfKillMissed, 1);
  EXPECT_EQ(inventory->skeletonsKilledComboSequence, 0);
  EXPECT_TRUE(missed);
  RunSeconds(1.1);
  EXPECT_FALSE(missed);
}

// A blast goes through the colliders nearest first and stops at the hero's.
TEST_F(ExplosivePropsTest, TheBlastSparesEverythingFromTheHerosColliderOn) {
  struct Case {
    bool heroNearest;
    bool crateMoves;
  };
  for (Case c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.heroNearest);
    auto* hero = engine::SceneObject::Create("PlayerBody");
    hero->SetTag("Player");
    hero->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    hero->GetTransform().SetPosition({c.heroNearest ? 1.f : 20.f, 0.f, 0.f});
    auto* crate = engine::SceneObject::Create("Crate");
    crate->GetTransform().SetPosition({3.f, 0.f, 0.f});
    crate->AddComponent<engine::BoxCollider>();
    auto* body = crate->AddComponent<engine::RigidBody>();
    body->SetUseGravity(false);
    RunFrame();
    auto* blast = engine::SceneObject::Create("Blast");
    auto* explosion = blast->AddComponent<QoExplosion>();
    explosion->minPower = 400;
    explosion->maxPower = 401;
    explosion->radius = 6.f;
    explosion->minRadius = explosion->maxRadius = 10.f;
    explosion->minUp = explosion->maxUp = 0;
    RunFrames(3);
    EXPECT_EQ(glm::length(body->Velocity()) > 0.1f, c.crateMoves);
    for (auto* o : {hero, crate, blast}) engine::Destroy(o);
    RunFrame();
  }
}

}  // namespace
