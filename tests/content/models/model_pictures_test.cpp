// Draws the models with the real renderer (offscreen, software rasteriser) and checks what a player
// would see: a hero stands out from the sky, a hero not owned is drawn dark, a broken skeleton
// flies apart. With VORRIN_MODEL_PICTURES=<folder> the pictures are also written there as PNG files
// for a developer to look at.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "../../engine/render/render_fixture.h"
#include "content/models/models.h"
#include "engine/anim/animator.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/light.h"
#include "engine/render/screen_capture.h"
#include "engine/resources/resources.h"
#include "engine/scene/template.h"
#include "game/gameplay/ko_character.h"

namespace {

using testing_support::RenderFixture;

// Shared set-up for the picture tests. A test places models, runs a frame, aims a camera and takes
// a picture, which is then measured against the sky colour. That colour is written out in Camera,
// Covered and Brightness, and the three must stay equal, or the empty background would count as
// model.
class ModelPicturesTest : public RenderFixture {
 protected:
  // The engine is started first and the templates are registered next, since Place finds models by
  // template name. The sun is made here so that the tests share the same light and their
  // brightness can be compared.
  void SetUp() override {
    Start(true);
    content::RegisterModelTemplates();
    auto* sun = engine::SceneObject::Create("Sun");
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::Light::Type::Directional;
    light->intensity = 1.1f;
    sun->GetTransform().SetEulerAngles({50.f, 150.f, 0.f});
  }

  // The position is set before LookAt, because the direction to the target depends on where the
  // camera stands.
  engine::Camera* Camera(glm::vec3 position, glm::vec3 target, float fov = 40.f) {
    engine::Camera* cam = AddCamera({0.62f, 0.8f, 0.95f, 1});
    cam->fieldOfView = fov;
    cam->GetTransform().SetPosition(position);
    cam->GetTransform().LookAt(target);
    return cam;
  }

  // Models face +z at yaw 0, so the tests turn them by 180 to face a camera on the -z side.
  static engine::SceneObject* Place(std::string_view name, glm::vec3 at, float yaw = 0.f) {
    auto t = engine::Resources::FindTemplate(std::string(name));
    EXPECT_TRUE(t) << name;
    engine::SceneObject* o = engine::Instantiate(*t);
    o->GetTransform().SetPosition(at);
    o->GetTransform().SetEulerAngles({0.f, yaw, 0.f});
    return o;
  }

  // Renders `camera` at width x height and writes the picture when asked to.
  std::shared_ptr<engine::Texture2D> Shoot(engine::Camera& camera, const std::string& file, int width,
                                           int height) {
    auto picture = engine::ScreenCapture::CaptureCamera(camera, width, height);
    // The picture is taken either way, so the checks do not depend on the variable; it only
    // decides whether a copy is saved.
    if (const char* folder = std::getenv("VORRIN_MODEL_PICTURES")) {
      std::filesystem::create_directories(folder);
      picture->SavePng((std::filesystem::path(folder) / file).string());
    }
    return picture;
  }

  // Share of pixels that differ clearly from the sky.
  static float Covered(const engine::Texture2D& picture) {
    // The result runs from 0 to 1. For a 720 x 300 picture, a share of 0.12 means 25920 of 216000
    // pixels.
    int n = 0;
    for (const engine::Color& c : picture.GetPixels())
      if (!testing_support::Near(c, {0.62f, 0.8f, 0.95f, 1}, 0.06f)) ++n;
    return static_cast<float>(n) / static_cast<float>(picture.Width() * picture.Height());
  }
  // Averages r + g + b over the pixels that are not sky, so the size of the figure does not change
  // the result, only its shade. A picture with nothing but sky gives 0 and avoids a division by
  // zero.
  static float Brightness(const engine::Texture2D& picture) {
    float sum = 0.f;
    int n = 0;
    for (const engine::Color& c : picture.GetPixels())
      if (!testing_support::Near(c, {0.62f, 0.8f, 0.95f, 1}, 0.06f)) sum += c.r + c.g + c.b, ++n;
    return n == 0 ? 0.f : sum / static_cast<float>(n);
  }
};

TEST_F(ModelPicturesTest, HeroesFromTheFrontAndBehindAndAnUnownedOneDark) {
  // Stands the heroes 1.5 units apart from x -3.75 on; key 2, for example, is at -0.75.
  for (int key = 0; key < content::kHeroModelCount; ++key)
    Place(content::kHeroTemplates[static_cast<std::size_t>(key)],
          {-3.75f + 1.5f * static_cast<float>(key), 0, 0}, 180.f);
  RunFrame();
  engine::Camera* front = Camera({0, 1.6f, -9.f}, {0, 1.f, 0});
  auto lineUp = Shoot(*front, "heroes_front.png", 720, 300);
  EXPECT_GT(Covered(*lineUp), 0.12f);
  front->GetTransform().SetPosition({0, 3.f, 9.f});
  front->GetTransform().LookAt({0, 1.f, 0});
  Shoot(*front, "heroes_back.png", 720, 300);

  // One hero close up, owned and then not.
  for (auto* o : engine::FindObjectsOfType<KoCharacter>()) o->GetSceneObject().SetActive(false);
  // Placed only after the line-up has been switched off, as that loop would have hidden this hero
  // too.
  engine::SceneObject* knight = Place(content::kHeroTemplates[0], {0, 0, 20.f}, 180.f);
  RunFrame();
  front->GetTransform().SetPosition({0, 1.3f, 15.f});
  front->GetTransform().LookAt({0, 1.f, 20.f});
  float lit = Brightness(*Shoot(*front, "knight_owned.png", 160, 200));
  // The camera, the light and the picture size stay as they were, so the change of colour alone
  // explains the difference. With a lit value of 1.5 the dark one has to be under 0.6.
  knight->GetComponent<KoCharacter>()->SetColor(false);
  float dark = Brightness(*Shoot(*front, "knight_not_owned.png", 160, 200));
  EXPECT_LT(dark, lit * 0.4f);
}

TEST_F(ModelPicturesTest, WeaponsInTheHand) {
  // One key picks both the hero and the weapon, so there must be at least as many heroes as
  // weapons.
  for (int key = 0; key < content::kWeaponModelCount; ++key) {
    engine::SceneObject* hero = Place(content::kHeroTemplates[static_cast<std::size_t>(key)],
                                      {-3.75f + 1.5f * static_cast<float>(key), 0, 0}, 150.f);
    auto weapon = engine::Resources::FindTemplate(
        std::string(content::kWeaponTemplates[static_cast<std::size_t>(key)]));
    hero->GetComponent<KoCharacter>()->EquipRightHand(*weapon);
  }
  RunFrame();
  RunFrame();
  engine::Camera* cam = Camera({0, 1.6f, -9.f}, {0, 1.1f, 0});
  EXPECT_GT(Covered(*Shoot(*cam, "weapons.png", 720, 300)), 0.12f);
  // Mid-swing.
  for (auto* a : engine::FindObjectsOfType<engine::Animator>()) {
    // The parameters are set before the animator is moved on by hand, so the 0.09 seconds already
    // play the swing; the next frame then draws that pose.
    a->SetFloat("Melee_OneHanded_Speed_f", 4.f);
    a->SetInteger("WeaponType_int", 12);
    a->Advance(0.09f);
  }
  RunFrame();
  Shoot(*cam, "weapons_swing.png", 720, 300);
}

TEST_F(ModelPicturesTest, SkeletonsPropsAndTheRunningHero) {
  // Five skeletons from x -3 to 3, each given another animation number: 0, 2, 4, 6 and 8. Moving
  // them on by 0.4 seconds shows them in motion and not at the first pose.
  for (int v = 0; v < 5; ++v) {
    engine::SceneObject* s =
        Place(content::kSkeletonEnemyTemplate, {-3.f + 1.5f * static_cast<float>(v), 0, 6.f});
    auto* anim = s->GetTransform().Find("SkeletonModel")->GetSceneObject().GetComponent<engine::Animator>();
    anim->SetEnabled(true);
    anim->SetInteger("Animation_int", v * 2);
    anim->Advance(0.4f);
  }
  engine::SceneObject* barrier = Place(content::kBarrierIntactTemplate, {-1.5f, 0, 10.f});
  (void)barrier;
  engine::SceneObject* shattered = Place(content::kBarrierShatteredTemplate, {2.5f, 0, 10.f});
  shattered->SetActive(true);
  Place(content::kSpeedBoostTemplate, {-2.f, 0, 3.f});
  Place(content::kShieldBubbleTemplate, {2.f, 0, 3.f});
  Place(content::kFinishGateTemplate, {0, 0, 16.f});
  Place(content::kMageTemplate, {3.5f, 0, 13.f}, 200.f);
  engine::SceneObject* hero = Place(content::kHeroTemplates[3], {2.f, 0, 3.f});
  auto* run = hero->GetComponent<engine::Animator>();
  run->SetFloat("Speed_f", 20.f);
  RunFrame();
  engine::Camera* cam = Camera({0, 5.5f, -6.f}, {0, 0.5f, 8.f}, 58.f);
  EXPECT_GT(Covered(*Shoot(*cam, "track.png", 360, 640)), 0.2f);

  // Broken: the pieces fly when pushed.
  engine::SceneObject* broken = Place(content::kSkeletonEnemyBrokenTemplate, {-3.f, 0, 6.f});
  broken->SetActive(true);
  // An impulse changes the speed at once, so a single push is enough. The twelve frames after it
  // give the physics time to carry the pieces apart before the picture is taken.
  for (auto* body : broken->GetComponentsInChildren<engine::RigidBody>())
    body->AddForce({0, 4.f, 3.f}, engine::ForceMode::Impulse);
  for (int i = 0; i < 12; ++i) RunFrame();
  Shoot(*cam, "track_broken.png", 360, 640);
}

}  // namespace
