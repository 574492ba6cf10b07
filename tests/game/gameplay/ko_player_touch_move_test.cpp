// Steering on the simulated clock: a drag shifts the steered part sideways by at most maxMove per
// gesture update, never past the track's edges less half the hero's width, and not at all while
// steering is off.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigid_body.h"
#include "game/gameplay/ko_player_touch_move.h"
#include "support/engine_fixture.h"

namespace {

using testing_support::EngineFixture;

class KoPlayerTouchMoveTest : public EngineFixture {
 protected:
  void SetUp() override {
    // As on the rig: a kinematic mover with the steered part and the two edge markers under it.
    auto* mover = engine::SceneObject::Create("PlayerMove");
    mover->AddComponent<engine::RigidBody>()->SetKinematic(true);
    auto* steered = engine::SceneObject::Create("PlayerTouch");
    steered->GetTransform().SetParent(&mover->GetTransform(), false);
    auto* left = engine::SceneObject::Create("LeftStopZone");
    left->GetTransform().SetParent(&mover->GetTransform(), false);
    left->GetTransform().SetLocalPosition({-4.f, 0.f, 0.f});
    auto* right = engine::SceneObject::Create("RightStopZone");
    right->GetTransform().SetParent(&mover->GetTransform(), false);
    right->GetTransform().SetLocalPosition({4.f, 0.f, 0.f});
    auto* body = engine::SceneObject::Create("PlayerBody");
    body->GetTransform().SetParent(&steered->GetTransform(), false);
    auto* capsule = body->AddComponent<engine::CapsuleCollider>();
    capsule->SetTrigger(true);
    capsule->SetCenter({0.f, 1.f, 0.f});  // 1 wide, 2 tall

    touch = steered->AddComponent<KoPlayerTouchMove>();
    touch->speedLeftRight = 5;
    touch->leftStopZone = &left->GetTransform();
    touch->rightStopZone = &right->GetTransform();
    touch->playerCollider = capsule;
  }

  // One finger drag of `pixels` to the right, in updates of `step` pixels, at 160 DPI.
  void Drag(float pixels, float step) {
    engine::PanGesture& pan = *touch->PanGesture;
    glm::vec2 at{360.f, 640.f};
    engine::PointerEvent e;
    e.pointer.contact = true;
    e.pointer.position = at;
    pan.HandlePointer(e);
    for (float done = 0.f; std::abs(done) < std::abs(pixels); done += step) {
      at.x += step;
      e.phase = engine::PointerPhase::Dragged;
      e.pointer.position = at;
      pan.HandlePointer(e);
    }
    e.phase = engine::PointerPhase::Released;
    e.pointer.contact = false;
    pan.HandlePointer(e);
  }

  float X() const { return touch->GetTransform().LocalPosition().x; }

  KoPlayerTouchMove* touch = nullptr;
};

TEST_F(KoPlayerTouchMoveTest, RegistersOnceAllowedAndStaysWithinTheEdges) {
  engine::Input::SetDpi(160.f);
  RunFrames(3);
  EXPECT_FALSE(touch->fingerSystemOk);  // not before steering is allowed
  touch->isMoveAllowed = true;
  RunFrames(3);
  ASSERT_TRUE(touch->fingerSystemOk);
  ASSERT_TRUE(touch->PanGesture);

  Drag(32.f, 8.f);  // 0.2 inch at about 5 units per inch
  EXPECT_NEAR(X(), 1.f, 0.05f);
  Drag(-2000.f, -20.f);
  EXPECT_NEAR(X(), -3.5f, 1e-4f);  // the left marker at -4 plus half the hero's width
  Drag(2000.f, 20.f);
  EXPECT_NEAR(X(), 3.5f, 1e-4f);

  // One huge update moves at most maxMove.
  Drag(-20000.f, -20000.f);
  EXPECT_NEAR(X(), 3.5f - touch->maxMove, 1e-4f);

  touch->isMoveAllowed = false;
  Drag(-200.f, -20.f);
  EXPECT_NEAR(X(), 3.5f - touch->maxMove, 1e-4f);
}

}  // namespace
