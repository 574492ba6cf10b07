// Transforms: Euler angles, parenting with and without keeping the world placement, movement.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/scene/transform.h"
#include "support/engine_fixture.h"

namespace {

using engine::SceneObject;
using engine::Transform;
using testing_support::EngineFixture;

// Compares each axis with EXPECT, so one failure still reports the others. The tolerance covers
// the rounding that sines, cosines and quaternions leave in floats.
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public EngineFixture {};

TEST_F(TransformTest, EulerAnglesRoundTripAndStayInRange) {
  struct Case {
    glm::vec3 in, out;
  } cases[] = {{{0, 90, 0}, {0, 90, 0}},          {{0, -90, 0}, {0, 270, 0}}, {{10, 20, 30}, {10, 20, 30}},
               {{-10, 370, -30}, {350, 10, 330}}, {{0, 360, 0}, {0, 0, 0}},   {{45, 180, 0}, {45, 180, 0}}};
  for (const auto& c : cases) {
    // A quaternion keeps neither the sign of an angle nor its full turns, so the way back must
    // choose one form, from 0 up to but not including 360. For example -90 returns as 270, and 370
    // as 10.
    glm::vec3 e = Transform::EulerFromQuat(Transform::QuatFromEuler(c.in));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.f);
      EXPECT_LT(e[i], 360.f);
    }
    // Angles that wrap to ~360 compare as 0.
    glm::vec3 d = glm::abs(e - c.out);
    // An expected 0 may come back as 359.999: the difference is then 359.999, which is within 0.01
    // of a full turn and passes.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(d[i] < 1e-2f || std::abs(d[i] - 360.f) < 1e-2f) << i;
  }
}

TEST_F(TransformTest, YawNinetyTurnsForwardToTheRight) {
  auto& t = SceneObject::Create("t")->GetTransform();
  // Unrotated, forward is +z and right is +x. Positive yaw turns z towards x, so forward becomes
  // (1, 0, 0) and right becomes (0, 0, -1). The other traces in these tests rest on this
  // direction.
  t.SetEulerAngles({0, 90, 0});
  ExpectNear(t.Forward(), {1, 0, 0});
  ExpectNear(t.Right(), {0, 0, -1});
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPlacement) {
  auto& parent = SceneObject::Create("parent")->GetTransform();
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  auto& a = SceneObject::Create("a")->GetTransform();
  a.SetPosition({10, 0, 5});
  a.SetParent(&parent, true);
  ExpectNear(a.Position(), {10, 0, 5});
  ExpectNear(a.LossyScale(), {1, 1, 1});
  // The world offset from the parent is (0, 0, 5). The parent's yaw puts its local -x along world
  // +z, which gives (-5, 0, 0), and its scale of 2 halves that to -2.5.
  ExpectNear(a.LocalPosition(), {-2.5f, 0, 0});
  auto& b = SceneObject::Create("b")->GetTransform();
  b.SetLocalPosition({1, 0, 0});
  b.SetParent(&parent, false);
  ExpectNear(b.LocalPosition(), {1, 0, 0});
  // The local (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 0, -2) and then moved by the
  // parent's (10, 0, 0).
  ExpectNear(b.Position(), {10, 0, -2});
  b.SetParent(nullptr, true);
  ExpectNear(b.Position(), {10, 0, -2});
  EXPECT_EQ(b.GetSceneObject().GetScene(), parent.GetSceneObject().GetScene());
}

// The world matrix is kept between reads; every change above or at an object shows in its next read.
TEST_F(TransformTest, WorldMatrixFollowsEveryChangeAboveIt) {
  auto& top = SceneObject::Create("top")->GetTransform();
  auto& mid = SceneObject::Create("mid")->GetTransform();
  auto& leaf = SceneObject::Create("leaf")->GetTransform();
  mid.SetParent(&top, false);
  leaf.SetParent(&mid, false);
  leaf.SetLocalPosition({1, 0, 0});
  // Reads through the leaf's world matrix on each call. Reading between the changes matters: it
  // gives the kept matrix a chance to be stale at the next step.
  const auto at = [&] { return leaf.TransformPoint({0, 0, 0}); };
  ExpectNear(at(), {1, 0, 0});
  top.SetLocalPosition({0, 5, 0});
  ExpectNear(at(), {1, 5, 0});
  mid.SetLocalScale({3, 3, 3});
  ExpectNear(at(), {3, 5, 0});
  // The leaf is 3 along top's x because of mid's scale; the yaw turns that to -3 along z, and
  // top's height of 5 stays.
  top.SetEulerAngles({0, 90, 0});
  ExpectNear(at(), {0, 5, -3});
  // Sets a world position under a turned parent, so mid's local position becomes (0, -5, 10). That
  // is what puts it at (0, 0, 10) once top turns back below.
  mid.SetPosition({10, 0, 0});
  ExpectNear(at(), {10, 0, -3});
  top.Rotate({0, -90, 0});
  ExpectNear(at(), {3, 0, 10});  // mid keeps its place under top, which turned back
  // Away from its old parents, then under another, keeping the local placement.
  leaf.SetParent(nullptr, false);
  ExpectNear(at(), {1, 0, 0});
  auto& other = SceneObject::Create("other")->GetTransform();
  other.SetLocalPosition({0, 0, 7});
  leaf.SetParent(&other, false);
  ExpectNear(at(), {1, 0, 7});
}

TEST_F(TransformTest, RefusesToMakeAnObjectItsOwnAncestor) {
  auto& a = SceneObject::Create("a")->GetTransform();
  auto& b = SceneObject::Create("b")->GetTransform();
  b.SetParent(&a);
  // b is already under a, so this would close a loop and a walk up the parents would not end. The
  // call leaves a without a parent and writes one error.
  a.SetParent(&b);
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 1);
}

TEST_F(TransformTest, TranslateAndRotateAround) {
  auto& t = SceneObject::Create("t")->GetTransform();
  t.SetEulerAngles({0, 90, 0});
  t.Translate({0, 0, 2});  // along its own forward (+x)
  ExpectNear(t.Position(), {2, 0, 0});
  // In world space the yaw has no say: the same vector now adds 2 along z instead of x.
  t.Translate({0, 0, 2}, engine::Space::World);
  ExpectNear(t.Position(), {2, 0, 2});
  // A quarter turn about a corner at (2, 0, 0): a right turn seen from above is -90 about +y here.
  auto& hero = SceneObject::Create("hero")->GetTransform();
  hero.SetPosition({0, 0, 0});
  // The offset from the pivot is (-2.5, 0, 0). Turned by 90 about +y it becomes (0, 0, 2.5), which
  // puts hero at (2.5, 0, 2.5). Its own rotation turns by the same angle.
  hero.RotateAround({2.5f, 0, 0}, {0, 1, 0}, 90);
  ExpectNear(hero.Position(), {2.5f, 0, 2.5f});
  ExpectNear(hero.EulerAngles(), {0, 90, 0});
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
  auto& t = SceneObject::Create("t")->GetTransform();
  t.SetPosition({0, 5, -10});
  // The argument is a point in the world, not a direction: from (0, 5, -10) it lies 10 ahead along
  // +z. Both targets share the object's height, so no pitch is involved.
  t.LookAt({0, 5, 0});
  ExpectNear(t.Forward(), {0, 0, 1});
  t.LookAt({10, 5, -10});
  ExpectNear(t.Forward(), {1, 0, 0});
}

}  // namespace
