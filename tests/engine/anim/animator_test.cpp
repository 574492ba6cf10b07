#include "engine/anim/animator.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/time/time.h"
#include "support/engine_fixture.h"

namespace {

using engine::Animator;
using engine::SceneObject;
using engine::Transform;

// A box part of `size` centred at `position` under `parent`, as the figure builders make them.
SceneObject* Part(const char* name, glm::vec3 position, glm::vec3 size, Transform& parent) {
  auto* o = SceneObject::Create(name);
  o->GetTransform().SetParent(&parent, false);
  o->GetTransform().SetLocalPosition(position);
  o->AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::Box(size);
  return o;
}

class AnimatorTest : public testing_support::EngineFixture {
 protected:
  // A humanoid figure 2 tall, feet at the origin, facing +z, with a hand and an eye patch.
  Animator* Figure(const std::string& name = "Figure") {
    auto* root = SceneObject::Create(name);
    Transform& t = root->GetTransform();
    Part("Body", {0, 1.15f, 0}, {0.8f, 0.9f, 0.5f}, t);
    Part("Head", {0, 1.85f, 0}, {0.45f, 0.45f, 0.45f}, t);
    SceneObject* rightArm = Part("RightArm", {0.52f, 1.15f, 0}, {0.22f, 0.8f, 0.26f}, t);
    Part("LeftArm", {-0.52f, 1.15f, 0}, {0.22f, 0.8f, 0.26f}, t);
    Part("LeftLeg", {-0.2f, 0.35f, 0}, {0.3f, 0.7f, 0.32f}, t);
    Part("RightLeg", {0.2f, 0.35f, 0}, {0.3f, 0.7f, 0.32f}, t);
    auto* hand = SceneObject::Create("RightHand");
    hand->GetTransform().SetParent(&rightArm->GetTransform(), false);
    hand->GetTransform().SetLocalPosition({0, -0.4f, 0});
    Part("Cape", {0, 1.2f, -0.3f}, {0.7f, 1.f, 0.05f}, t);  // not a named part: moves with the figure only
    return root->AddComponent<Animator>();
  }
  static glm::quat Rot(Animator* a, const char* part) { return a->Part(part)->LocalRotation(); }
  static float Angle(glm::quat a, glm::quat b) {
    return glm::degrees(2.f * std::acos(std::min(1.f, std::abs(glm::dot(a, b)))));
  }
  // Advances in 60 Hz steps.
  static void Play(Animator* a, float seconds) {
    for (float t = 0.f; t < seconds - 1e-4f; t += 1.f / 60.f) a->Advance(1.f / 60.f);
  }
};

TEST_F(AnimatorTest, ParametersByNameAndByIdAreTheSame) {
  Animator* a = Figure();
  // The second name is put together at run time, so the ids can only match if the hash depends on
  // the characters and not on the address of the literal.
  EXPECT_EQ(Animator::StringToHash("Speed_f"), Animator::StringToHash(std::string("Speed_") + "f"));
  EXPECT_NE(Animator::StringToHash("Speed_f"), Animator::StringToHash("speed_f"));

  a->SetFloat("Speed_f", 20.f);
  EXPECT_FLOAT_EQ(a->GetFloat(Animator::StringToHash("Speed_f")), 20.f);
  a->SetInteger(Animator::StringToHash("WeaponType_int"), 12);
  EXPECT_EQ(a->GetInteger("WeaponType_int"), 12);
  a->SetBool("Death_b", true);
  EXPECT_TRUE(a->GetBool(Animator::StringToHash("Death_b")));
  a->SetBool(Animator::StringToHash("Death_b"), false);
  EXPECT_FALSE(a->GetBool("Death_b"));
  EXPECT_EQ(a->ParameterCount(), 3);  // setting again reuses the parameter

  // Never set: zero and false, and nothing is created by reading.
  EXPECT_EQ(a->GetInteger("Animation_int"), 0);
  EXPECT_FLOAT_EQ(a->GetFloat("Missing"), 0.f);
  EXPECT_FALSE(a->HasParameter(Animator::StringToHash("Missing")));
}

TEST_F(AnimatorTest, ATriggerIsConsumedOnce) {
  Animator* a = Figure();
  a->SetTrigger("Hit");
  // GetTrigger only looks, while ConsumeTrigger looks and clears, so the trigger is still there
  // for the first consume and gone for the second.
  EXPECT_TRUE(a->GetTrigger("Hit"));
  EXPECT_TRUE(a->ConsumeTrigger(Animator::StringToHash("Hit")));
  EXPECT_FALSE(a->ConsumeTrigger("Hit"));
  EXPECT_FALSE(a->GetTrigger("Hit"));

  a->SetTrigger(Animator::StringToHash("Hit"));
  a->ResetTrigger("Hit");
  EXPECT_FALSE(a->ConsumeTrigger("Hit"));
  EXPECT_FALSE(a->ConsumeTrigger("NeverSet"));
}

TEST_F(AnimatorTest, RunCycleSwingsTheLegsAndSettlesAtSpeedZero) {
  Animator* a = Figure();
  a->Advance(0.f);
  const glm::quat leftRest = Rot(a, "LeftLeg"), rightRest = Rot(a, "RightLeg");
  const glm::vec3 hipRest = a->Part("LeftLeg")->LocalPosition();

  a->SetFloat("Speed_f", 20.f);
  float widest = 0.f;
  for (int i = 0; i < 60; ++i) {
    a->Advance(1.f / 60.f);
    widest = std::max(widest, Angle(Rot(a, "LeftLeg"), leftRest));
    // The legs swing in opposition: one forward while the other goes back.
    if (Angle(Rot(a, "LeftLeg"), leftRest) > 20.f) {
      glm::vec3 left = Rot(a, "LeftLeg") * glm::vec3(0, -1, 0),
                right = Rot(a, "RightLeg") * glm::vec3(0, -1, 0);
      EXPECT_LT(left.z * right.z, 0.f);
    }
  }
  EXPECT_GT(widest, 30.f);
  // The leg turns about the hip: its top stays near the hip (the body's bob and lean aside).
  Transform* leg = a->Part("LeftLeg");
  glm::vec3 hip = leg->LocalPosition() + leg->LocalRotation() * glm::vec3(0, 0.35f, 0);
  EXPECT_LT(glm::length(hip - (hipRest + glm::vec3(0, 0.35f, 0))), 0.2f);

  a->SetFloat("Speed_f", 0.f);
  Play(a, 0.5f);
  EXPECT_LT(Angle(Rot(a, "LeftLeg"), leftRest), 0.01f);
  EXPECT_LT(Angle(Rot(a, "RightLeg"), rightRest), 0.01f);
}

TEST_F(AnimatorTest, TheStrideRateFollowsTheSpeed) {
  // Count how often the left leg passes forward through the rest pose in two seconds.
  auto crossings = [&](float speed) {
    // A new figure for each speed, so that both counts start from the same state.
    Animator* a = Figure();
    a->SetFloat("Speed_f", speed);
    int n = 0;
    float last = 0.f;
    for (int i = 0; i < 240; ++i) {
      a->Advance(1.f / 120.f);
      float z = (Rot(a, "LeftLeg") * glm::vec3(0, -1, 0)).z;
      // Only the change from back to forward counts, which makes one crossing for each full swing
      // there and back.
      if (last <= 0.f && z > 0.f) ++n;
      last = z;
    }
    return n;
  };
  EXPECT_GT(crossings(32.f), crossings(10.f));
}

TEST_F(AnimatorTest, WeaponType12SwingsTheRightArmAtTheMeleeSpeed) {
  Animator* a = Figure();
  a->SetFloat("Speed_f", 20.f);
  a->SetFloat("Melee_OneHanded_Speed_f", 4.f);
  Play(a, 0.5f);
  // While running, the arms only swing a little.
  auto raised = [&] { return (Rot(a, "RightArm") * glm::vec3(0, -1, 0)).y; };
  // The y of the arm's direction is -1 when it hangs, 0 when level and 1 when straight up, so
  // below -0.5 means within 60 degrees of hanging.
  EXPECT_LT(raised(), -0.5f);

  a->SetInteger("WeaponType_int", 12);
  float highest = -1.f;
  for (int i = 0; i < 15; ++i) {  // 250 ms: one swing at 4 swings a second
    a->Advance(1.f / 60.f);
    // The peak is kept because the arm is up for only a part of the swing.
    highest = std::max(highest, raised());
  }
  EXPECT_GT(highest, 0.5f) << "the weapon arm goes up over the shoulder";

  a->SetInteger("WeaponType_int", 0);
  Play(a, 0.3f);
  EXPECT_LT(raised(), -0.5f);
}

TEST_F(AnimatorTest, DeathTipsTheFigureOverBackwardsAndItStaysDown) {
  Animator* a = Figure();
  a->Advance(0.f);
  a->SetBool("Death_b", true);
  Play(a, 0.25f);
  glm::vec3 up = Rot(a, "Body") * glm::vec3(0, 1, 0);
  // The y of the body's up axis is the cosine of its tilt: between 0.99 and 0.1 the body leans by
  // roughly 8 to 84 degrees.
  EXPECT_LT(up.y, 0.99f);
  EXPECT_GT(up.y, 0.1f) << "still falling at 0.25 s";

  // Brings the time since death to 0.6 s, when the fall must be over.
  Play(a, 0.35f);
  up = Rot(a, "Body") * glm::vec3(0, 1, 0);
  EXPECT_LT(up.y, 0.1f);
  EXPECT_LT(up.z, -0.9f) << "lies on its back, head towards -z";
  EXPECT_LT(a->Part("Head")->LocalPosition().y, 0.6f);
  EXPECT_GT(a->Part("Head")->LocalPosition().y, -0.05f) << "not under the floor";
  // Parts that are not named ride with the figure.
  Transform* cape = a->GetTransform().Find("Cape");
  EXPECT_LT((cape->LocalRotation() * glm::vec3(0, 1, 0)).y, 0.1f);

  // Long after the fall the pose must hold and not start again.
  Play(a, 2.f);
  EXPECT_LT((Rot(a, "Body") * glm::vec3(0, 1, 0)).y, 0.1f);

  // Back on its feet after a respawn.
  a->SetBool("Death_b", false);
  Play(a, 0.5f);
  EXPECT_GT((Rot(a, "Body") * glm::vec3(0, 1, 0)).y, 0.99f);
}

TEST_F(AnimatorTest, EachIdleVariantIsItsOwnPose) {
  // The pose of every part, sampled twice, for one variant.
  auto sample = [&](int variant) {
    Animator* a = Figure("Idle" + std::to_string(variant));
    a->SetInteger("Animation_int", variant);
    std::vector<float> out;
    for (float at : {0.3f, 0.45f}) {
      Play(a, at);
      for (const char* part : {"Body", "Head", "LeftArm", "RightArm", "LeftLeg", "RightLeg"}) {
        glm::vec3 p = a->Part(part)->LocalPosition();
        glm::quat q = a->Part(part)->LocalRotation();
        out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
      }
    }
    return out;
  };
  std::vector<std::vector<float>> poses;
  for (int v = 0; v < 10; ++v) poses.push_back(sample(v));
  for (int i = 0; i < 10; ++i)
    for (int j = i + 1; j < 10; ++j) {
      float difference = 0.f;
      for (std::size_t k = 0; k < poses[i].size(); ++k)
        difference = std::max(difference, std::abs(poses[i][k] - poses[j][k]));
      EXPECT_GT(difference, 0.02f) << "variants " << i << " and " << j << " look the same";
    }
  // Each one moves: the pose at 0.3 s and at 0.75 s differ.
  for (int v = 0; v < 10; ++v) {
    std::size_t half = poses[v].size() / 2;
    float moved = 0.f;
    for (std::size_t k = 0; k < half; ++k)
      moved = std::max(moved, std::abs(poses[v][k] - poses[v][k + half]));
    EXPECT_GT(moved, 0.005f) << "variant " << v << " stands still";
  }
}

TEST_F(AnimatorTest, TheFrameAdvancesThePoseOnGameTimeOnly) {
  Animator* a = Figure();
  a->SetFloat("Speed_f", 20.f);
  RunFrames(2);
  const glm::quat before = Rot(a, "LeftLeg");
  engine::Time::SetTimeScale(0.f);
  RunFrames(10);
  EXPECT_LT(Angle(Rot(a, "LeftLeg"), before), 1e-3f) << "paused";
  // The same ten frames must now move the leg, which shows that the pause held it still and not an
  // animator that was never advanced.
  engine::Time::SetTimeScale(1.f);
  RunFrames(10);
  EXPECT_GT(Angle(Rot(a, "LeftLeg"), before), 1.f);
}

TEST_F(AnimatorTest, WithoutARigOnlyParametersAreKept) {
  Animator* a = Figure();
  a->SetRig(Animator::Rig::None);
  // Looked up through the scene, since Part has nothing to return once the rig is off.
  const glm::vec3 rest = a->GetTransform().Find("LeftLeg")->LocalPosition();
  a->SetFloat("Speed_f", 20.f);
  Play(a, 0.3f);
  EXPECT_EQ(a->GetTransform().Find("LeftLeg")->LocalPosition(), rest);
  EXPECT_EQ(a->Part("LeftLeg"), nullptr);
}

}  // namespace
