#include "engine/camera/virtual_camera.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/camera/camera_noise.h"
#include "engine/camera/camera_rig.h"
#include "engine/render/camera.h"
#include "support/engine_fixture.h"

namespace {

class VirtualCameraTest : public testing_support::EngineFixture {
 protected:
  // A new camera is enabled at once, so the order of these calls is also the order of recency
  // among equal priorities.
  engine::VirtualCamera* Make(const char* name, int priority, glm::vec3 at) {
    auto* o = engine::SceneObject::Create(name);
    o->GetTransform().SetPosition(at);
    auto* v = o->AddComponent<engine::VirtualCamera>();
    v->priority = priority;
    return v;
  }
  engine::CameraRig* Rig() {
    auto* o = engine::SceneObject::Create("Main Camera");
    o->AddComponent<engine::Camera>();
    return o->AddComponent<engine::CameraRig>();
  }
};

TEST_F(VirtualCameraTest, HighestPriorityWinsThenTheMostRecentlyEnabledOrBroughtToFront) {
  auto* a = Make("A", 10, {});
  auto* b = Make("B", 10, {});
  auto* low = Make("Low", 5, {});
  EXPECT_EQ(engine::VirtualCamera::Live(), b);  // enabled last among the highest
  a->BringToFront();
  EXPECT_TRUE(a->IsLive());
  a->BringToFront();  // twice is the same as once
  EXPECT_TRUE(a->IsLive());
  a->SetEnabled(false);
  EXPECT_TRUE(b->IsLive());
  // Deactivating the object counts like disabling the camera. Both cameras of priority 10 are now
  // out, which leaves the one with 5.
  b->GetSceneObject().SetActive(false);
  EXPECT_TRUE(low->IsLive());
  low->BringToFront();
  a->SetEnabled(true);  // enabling is bringing to the front too
  EXPECT_TRUE(a->IsLive());
  // A changed priority takes effect on the next query, without enabling the camera again.
  low->priority = 11;
  EXPECT_TRUE(low->IsLive());
  // A disabled camera brought to the front waits for enabling.
  b->BringToFront();
  EXPECT_TRUE(low->IsLive());
}

TEST_F(VirtualCameraTest, RigCutsToTheFirstCameraAndBlendsToTheNext) {
  auto* rig = Rig();
  auto* idle = Make("Idle", 10, {0, 0, 0});
  RunFrame();
  EXPECT_EQ(rig->LiveCamera(), idle);
  EXPECT_FALSE(rig->IsBlending());
  EXPECT_EQ(rig->GetTransform().Position(), glm::vec3(0, 0, 0));
  // Has the same priority as the first camera but was made later, so it becomes live and starts a
  // blend.
  auto* game = Make("Game", 10, {10, 0, 0});
  rig->blendSeconds = 0.5f;
  RunSeconds(0.25);
  EXPECT_TRUE(rig->IsBlending());
  float x = rig->GetTransform().Position().x;
  // Halfway through the 0.5 s blend; the wide range leaves the shape of the easing open.
  EXPECT_GT(x, 2.f);
  EXPECT_LT(x, 8.f);
  RunSeconds(0.3);
  EXPECT_FALSE(rig->IsBlending());
  EXPECT_EQ(rig->LiveCamera(), game);
  EXPECT_NEAR(rig->GetTransform().Position().x, 10.f, 1e-4f);
}

TEST_F(VirtualCameraTest, FollowsWithTheTargetsHeadingAndLooksAtIt) {
  auto* rig = Rig();
  auto* hero = engine::SceneObject::Create("Hero");
  hero->GetTransform().SetPosition({5, 0, 0});
  hero->GetTransform().SetEulerAngles({0, 90, 0});  // facing +x
  auto* v = Make("Follow", 10, {});
  v->follow = &hero->GetTransform();
  v->lookAt = &hero->GetTransform();
  v->followOffset = {0, 2, -4};
  v->lookAtOffset = {0, 0, 0};
  RunFrame();
  glm::vec3 p = rig->GetTransform().Position();
  // A heading of 90 degrees turns the offset (0, 2, -4) into (-4, 2, 0), and adding the hero's (5,
  // 0, 0) gives (1, 2, 0).
  EXPECT_NEAR(p.x, 1.f, 1e-4f);  // behind the hero along its heading
  EXPECT_NEAR(p.y, 2.f, 1e-4f);
  EXPECT_NEAR(p.z, 0.f, 1e-4f);
  glm::vec3 toHero = glm::normalize(glm::vec3(5, 0, 0) - p);
  EXPECT_GT(glm::dot(rig->GetTransform().Forward(), toHero), 0.999f);
}

// With heading damping the offset comes round behind a turned target over a few tenths of a
// second while the aim stays on the look-at target; without it the camera turns at once.
TEST_F(VirtualCameraTest, HeadingDampingSwingsTheOffsetRoundSlowlyAndKeepsTheAim) {
  auto* rig = Rig();
  auto* hero = engine::SceneObject::Create("Hero");
  auto* ahead = engine::SceneObject::Create("Ahead");
  ahead->GetTransform().SetParent(&hero->GetTransform(), false);
  ahead->GetTransform().SetLocalPosition({0, 0, 7});
  auto* v = Make("Follow", 10, {});
  v->follow = &hero->GetTransform();
  v->lookAt = &ahead->GetTransform();
  v->lookAtOffset = {0, 0, 0};
  v->followOffset = {0, 5, -9};
  v->headingDamping = 0.3f;
  RunFrames(3);
  EXPECT_NEAR(rig->GetTransform().Position().z, -9.f, 1e-4f) << "a camera going live starts on the heading";

  auto headingOfOffset = [&] {
    const glm::vec3 back = hero->GetTransform().Position() - rig->GetTransform().Position();
    return glm::degrees(std::atan2(back.x, back.z));  // 0 behind a hero facing +z, 90 behind one facing +x
  };
  auto aimError = [&] {
    const glm::vec3 toAim = glm::normalize(ahead->GetTransform().Position() - rig->GetTransform().Position());
    return 1.f - glm::dot(rig->GetTransform().Forward(), toAim);
  };
  hero->GetTransform().SetEulerAngles({0, 90, 0});  // a right-angle turn, all at once
  RunFrame();
  EXPECT_LT(headingOfOffset(), 10.f);
  EXPECT_LT(aimError(), 1e-4f) << "still aimed ahead of the hero";
  RunSeconds(0.3);
  EXPECT_NEAR(headingOfOffset(), 90.f * (1.f - std::exp(-1.f)), 6.f);
  RunSeconds(2.0);
  EXPECT_NEAR(headingOfOffset(), 90.f, 0.5f);
  EXPECT_LT(aimError(), 1e-4f);

  // Turning on through 270 to 0 goes the short way round, never back through 180.
  hero->GetTransform().SetEulerAngles({0, 0, 0});
  for (int i = 0; i < 60; ++i) {
    RunFrame();
    const float h = headingOfOffset();
    EXPECT_TRUE(h > -1.f && h < 91.f) << h;
  }

  v->headingDamping = 0.f;
  hero->GetTransform().SetEulerAngles({0, 180, 0});
  RunFrame();
  EXPECT_NEAR(std::abs(headingOfOffset()), 180.f, 0.5f);

  // A damped aim swings round the hero too, behind the look-at target, and catches up with it.
  v->aimHeadingDamping = 0.1f;
  hero->GetTransform().SetEulerAngles({0, 270, 0});
  RunFrame();
  EXPECT_GT(aimError(), 0.01f);
  RunSeconds(1.0);
  EXPECT_LT(aimError(), 1e-4f);
}

// A cut shows the live camera's view at once, with no blend and its damping started afresh; so
// does a change away from a camera whose object has gone.
TEST_F(VirtualCameraTest, ACutAndALostCameraShowTheNewViewAtOnce) {
  auto* rig = Rig();
  rig->blendSeconds = 0.5f;
  auto* first = Make("First", 10, {0, 0, 0});
  RunFrame();
  auto* second = Make("Second", 10, {10, 0, 0});
  engine::CameraRig::Cut();
  RunFrame();
  EXPECT_FALSE(rig->IsBlending());
  EXPECT_NEAR(rig->GetTransform().Position().x, 10.f, 1e-4f);

  first->BringToFront();  // an ordinary change blends
  RunFrame();
  EXPECT_TRUE(rig->IsBlending());
  RunSeconds(1.0);
  engine::Destroy(&first->GetSceneObject());  // gone at the end of this frame
  RunFrames(2);
  EXPECT_EQ(rig->LiveCamera(), second);
  EXPECT_FALSE(rig->IsBlending()) << "the old view went with its camera";
  EXPECT_NEAR(rig->GetTransform().Position().x, 10.f, 1e-4f);
}

// From a camera in front of a followed hero to one behind it, the blend goes round beside the
// hero, keeps its distance and keeps the hero ahead of the lens (a straight blend passes through
// the hero and looks sideways half way).
TEST_F(VirtualCameraTest, ABlendToAFollowingCameraGoesRoundTheTarget) {
  auto* rig = Rig();
  rig->blendSeconds = 0.5f;
  auto* hero = engine::SceneObject::Create("Hero");
  auto* front = Make("Front", 10, {});
  front->follow = &hero->GetTransform();
  front->lookAt = &hero->GetTransform();
  front->followOffset = {0, 3, 7};
  RunFrames(2);
  auto* behind = Make("Behind", 10, {});
  behind->follow = &hero->GetTransform();
  behind->lookAt = &hero->GetTransform();
  behind->followOffset = {0, 5, -9};
  for (int i = 0; i < 40; ++i) {
    RunFrame();
    const glm::vec3 p = rig->GetTransform().Position();
    EXPECT_GT(glm::length(glm::vec2(p.x, p.z)), 6.5f) << "frame " << i;
    const glm::vec3 toHero = glm::normalize(glm::vec3(0, 1, 0) - p);
    EXPECT_GT(glm::dot(rig->GetTransform().Forward(), toHero), 0.8f) << "frame " << i;
  }
  EXPECT_FALSE(rig->IsBlending());
  EXPECT_NEAR(rig->GetTransform().Position().z, -9.f, 1e-3f);
}

TEST_F(VirtualCameraTest, NoiseShakesOnlyWhileItsGainsAreSet) {
  auto* rig = Rig();
  auto* v = Make("Follow", 10, {0, 0, 0});
  auto* noise = v->GetSceneObject().AddComponent<engine::CameraNoise>();
  RunFrames(5);
  EXPECT_EQ(rig->GetTransform().Position(), glm::vec3(0.f));
  noise->amplitudeGain = noise->frequencyGain = 0.5f;
  float largest = 0.f;
  for (int i = 0; i < 30; ++i) {
    RunFrame();
    // Keeps the largest shift, as the noise may pass close to zero in a single frame.
    largest = std::max(largest, glm::length(rig->GetTransform().Position()));
  }
  EXPECT_GT(largest, 0.01f);
  EXPECT_LE(largest, noise->positionAmplitude * 0.5f * 1.8f);
  noise->amplitudeGain = noise->frequencyGain = 0.f;
  RunFrame();
  // Exactly zero after one frame: the shake is added to the pose afresh and does not build up.
  EXPECT_EQ(rig->GetTransform().Position(), glm::vec3(0.f));
}

}  // namespace
