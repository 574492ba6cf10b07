// The skeleton warriors: bone-white boxes with dark sockets, a rusty blade and a round wooden
// shield. The intact figure is posed by its animator; the broken one is the same parts as loose
// pieces, swapped in when the hero strikes the skeleton down.
#include <vector>

#include "content/models/model_kit.h"
#include "content/models/models.h"
#include "content/player/box_figure.h"
#include "engine/anim/animator.h"
#include "engine/render/blob_shadow.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/gameplay/ko_enemy_animation.h"
#include "game/gameplay/ko_mesh_optimization.h"

namespace content {

using models::Box;
using models::Empty;
using models::PaintRef;

namespace {

constexpr float kPieceKilograms = 1.f;
// The skeleton is turned to face the hero running at it along +z.
constexpr glm::vec3 kFacingHero{0.f, 180.f, 0.f};

struct BonePaints {
  PaintRef bone = models::CharacterPaint("Bone", {0.96f, 0.94f, 0.86f, 1});
  PaintRef dark = models::CharacterPaint("Socket", {0.22f, 0.18f, 0.2f, 1});
  PaintRef rust = models::CharacterPaint("Rust", {0.74f, 0.42f, 0.2f, 1});
  PaintRef iron = models::CharacterPaint("Iron", {0.4f, 0.4f, 0.44f, 1});
  PaintRef wood = models::CharacterPaint("ShieldWood", {0.6f, 0.36f, 0.18f, 1});
};

// The parts under `model`, facing +z, feet at its origin, about 1.95 tall.
void BuildSkeletonParts(engine::Transform& model) {
  BonePaints p;
  engine::Transform& body = Box("Body", model, {0, 1.2f, 0}, {0.6f, 0.58f, 0.34f}, p.bone)->GetTransform();
  for (int i = 0; i < 3; ++i)
    Box("RibGap", body, {0, 0.16f - 0.14f * static_cast<float>(i), 0.171f}, {0.46f, 0.045f, 0.02f}, p.dark);
  Box("Spine", body, {0, -0.4f, 0}, {0.13f, 0.24f, 0.13f}, p.bone);
  Box("Pelvis", model, {0, 0.74f, 0}, {0.46f, 0.16f, 0.28f}, p.bone);

  engine::Transform& head = Box("Head", model, {0, 1.76f, 0}, {0.44f, 0.4f, 0.42f}, p.bone)->GetTransform();
  Box("LeftSocket", head, {-0.1f, 0.03f, 0.212f}, {0.13f, 0.11f, 0.02f}, p.dark);
  Box("RightSocket", head, {0.1f, 0.03f, 0.212f}, {0.13f, 0.11f, 0.02f}, p.dark);
  Box("NoseHole", head, {0, -0.07f, 0.212f}, {0.05f, 0.07f, 0.02f}, p.dark);
  Box("Jaw", head, {0, -0.25f, 0.03f}, {0.34f, 0.1f, 0.34f}, p.bone);
  Box("Teeth", head, {0, -0.2f, 0.201f}, {0.26f, 0.03f, 0.02f}, p.dark);

  engine::Transform& leftArm =
      Box("LeftArm", model, {-0.42f, 1.14f, 0}, {0.12f, 0.72f, 0.12f}, p.bone)->GetTransform();
  engine::Transform& rightArm =
      Box("RightArm", model, {0.42f, 1.14f, 0}, {0.12f, 0.72f, 0.12f}, p.bone)->GetTransform();
  Box("Hand", leftArm, {0, -0.4f, 0}, {0.15f, 0.1f, 0.15f}, p.bone);
  Box("Hand", rightArm, {0, -0.4f, 0}, {0.15f, 0.1f, 0.15f}, p.bone);
  engine::Transform& shield =
      Box("Shield", leftArm, {-0.11f, -0.12f, 0.04f}, {0.05f, 0.52f, 0.52f}, p.wood)->GetTransform();
  Box("Rim", shield, {0, 0, 0}, {0.055f, 0.58f, 0.1f}, p.iron);
  Box("Boss", shield, {-0.04f, 0, 0}, {0.05f, 0.14f, 0.14f}, p.iron);

  engine::Transform& hand = Empty("RightHand", rightArm, {0, -0.4f, 0.03f}, {25.f, 0.f, 0.f})->GetTransform();
  engine::Transform& blade = Empty("Weapon", hand, {0, 0, 0})->GetTransform();
  Box("Grip", blade, {0, 0, 0}, {0.06f, 0.18f, 0.06f}, p.iron);
  Box("Guard", blade, {0, 0.11f, 0}, {0.26f, 0.05f, 0.08f}, p.iron);
  Box("Blade", blade, {0, 0.47f, 0}, {0.1f, 0.66f, 0.03f}, p.rust);

  engine::Transform& leftLeg =
      Box("LeftLeg", model, {-0.15f, 0.34f, 0}, {0.13f, 0.68f, 0.13f}, p.bone)->GetTransform();
  engine::Transform& rightLeg =
      Box("RightLeg", model, {0.15f, 0.34f, 0}, {0.13f, 0.68f, 0.13f}, p.bone)->GetTransform();
  Box("Foot", leftLeg, {0, -0.31f, 0.06f}, {0.17f, 0.06f, 0.26f}, p.bone);
  Box("Foot", rightLeg, {0, -0.31f, 0.06f}, {0.17f, 0.06f, 0.26f}, p.bone);
}

}  // namespace

void BuildSkeletonEnemy(engine::SceneObject& root) {
  auto* model = Empty("SkeletonModel", root.GetTransform(), {0, 0, 0}, kFacingHero);
  BuildSkeletonParts(model->GetTransform());
  model->AddComponent<engine::BlobShadow>();  // on the intact model: it goes when the skeleton breaks
  auto* animator = model->AddComponent<engine::Animator>();
  root.AddComponent<KoEnemyAnimation>()->animator = animator;
  auto* body = model->GetTransform().Find("Body");
  body->GetSceneObject().AddComponent<KoMeshOptimization>()->animator = animator;
}

void BuildSkeletonEnemyBroken(engine::SceneObject& root) {
  engine::Transform& r = root.GetTransform();
  BuildSkeletonParts(r);
  // The shield and the blade fly on their own.
  for (const char* path : {"LeftArm/Shield", "RightArm/RightHand/Weapon"}) {
    engine::Transform* t = &r;
    for (std::string_view rest = path; t != nullptr && !rest.empty();) {
      std::size_t slash = rest.find('/');
      t = t->Find(rest.substr(0, slash));
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    if (t != nullptr) t->SetParent(&r, true);  // the root is still at the origin: world is its space
  }
  // Turn every piece to face the hero, as the intact model does, and let it loose.
  const glm::quat turn = engine::Transform::QuatFromEuler(kFacingHero);
  std::vector<engine::Transform*> pieces(r.Children().begin(), r.Children().end());
  for (engine::Transform* piece : pieces) {
    piece->SetLocalPosition(turn * piece->LocalPosition());
    piece->SetLocalRotation(turn * piece->LocalRotation());
    if (piece->GetSceneObject().Name() == "Weapon")  // an empty grip: the box spans grip to blade tip
      models::MakeLoosePiece(piece->GetSceneObject(), kPieceKilograms, {{0, 0.35f, 0}, {0.13f, 0.9f, 0.04f}});
    else
      models::MakeLoosePiece(piece->GetSceneObject(), kPieceKilograms);
  }
  root.SetActive(false);
}

}  // namespace content
