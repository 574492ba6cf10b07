#include "content/player/box_figure.h"

#include <array>

#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace content {

namespace {

constexpr engine::Color kSkin{0.95f, 0.8f, 0.65f, 1};
constexpr engine::Color kSteel{0.8f, 0.82f, 0.86f, 1};
constexpr engine::Color kLeather{0.35f, 0.24f, 0.16f, 1};

// Knight blue, ranger green, monk saffron, viking red, rogue violet, paladin gold.
constexpr std::array<engine::Color, 6> kHeroColors{{
    {0.3f, 0.45f, 0.85f, 1},
    {0.3f, 0.62f, 0.3f, 1},
    {0.95f, 0.6f, 0.2f, 1},
    {0.75f, 0.25f, 0.2f, 1},
    {0.45f, 0.3f, 0.6f, 1},
    {0.92f, 0.8f, 0.35f, 1},
}};

engine::SceneObject* FigureRoot(const char* name, engine::Transform& parent) {
  auto* root = engine::SceneObject::Create(name);
  root->GetTransform().SetParent(&parent, false);
  return root;
}

}  // namespace

std::shared_ptr<engine::Material> Paint(const std::string& name, engine::Color color) {
  auto m = std::make_shared<engine::Material>(name);
  m->SetBaseColor(color);
  return m;
}

engine::SceneObject* Block(const std::string& name, glm::vec3 position, glm::vec3 size,
                           const std::shared_ptr<engine::Material>& paint, engine::Transform* parent) {
  auto* o = engine::SceneObject::Create(name);
  if (parent) o->GetTransform().SetParent(parent, false);
  o->GetTransform().SetLocalPosition(position);
  o->AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::Box(size);
  o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(paint);
  return o;
}

engine::Color HeroColor(int heroKey) {
  if (heroKey < 0 || heroKey >= static_cast<int>(kHeroColors.size())) heroKey = 0;
  return kHeroColors[static_cast<std::size_t>(heroKey)];
}

engine::SceneObject* BuildHeroFigure(engine::Transform& parent, int heroKey) {
  auto* root = FigureRoot("HeroModel", parent);
  engine::Transform* t = &root->GetTransform();
  auto body = Paint("HeroBody", HeroColor(heroKey));
  auto skin = Paint("Skin", kSkin);
  auto boots = Paint("Leather", kLeather);
  Block("Body", {0, 1.15f, 0}, {0.8f, 0.9f, 0.5f}, body, t);
  Block("Head", {0, 1.85f, 0}, {0.45f, 0.45f, 0.45f}, skin, t);
  Block("Eyes", {0, 1.9f, 0.23f}, {0.3f, 0.07f, 0.02f}, Paint("Eyes", {0.12f, 0.1f, 0.1f, 1}), t);
  Block("Hair", {0, 2.1f, -0.03f}, {0.5f, 0.1f, 0.5f}, boots, t);
  // The follow camera sees the back of the head: hair there, so the hero reads as facing away.
  Block("HairBack", {0, 1.92f, -0.235f}, {0.5f, 0.36f, 0.04f}, boots, t);
  Block("LeftArm", {-0.52f, 1.15f, 0}, {0.22f, 0.8f, 0.26f}, body, t);
  Block("RightArm", {0.52f, 1.15f, 0}, {0.22f, 0.8f, 0.26f}, body, t);
  Block("LeftLeg", {-0.2f, 0.35f, 0}, {0.3f, 0.7f, 0.32f}, boots, t);
  Block("RightLeg", {0.2f, 0.35f, 0}, {0.3f, 0.7f, 0.32f}, boots, t);
  Block("Sword", {0.55f, 0.95f, 0.5f}, {0.08f, 0.08f, 1.0f}, Paint("Steel", kSteel), t);
  return root;
}

void PaintHeroFigure(engine::SceneObject& figure, int heroKey) {
  for (const char* part : {"Body", "LeftArm", "RightArm"}) {
    for (engine::Transform* child : figure.GetTransform().Children()) {
      if (child->GetSceneObject().Name() != part) continue;
      if (auto* r = child->GetSceneObject().GetComponent<engine::MeshRenderer>())
        if (auto m = r->SharedMaterial()) m->SetBaseColor(HeroColor(heroKey));
    }
  }
}

engine::SceneObject* BuildMageFigure(engine::Transform& parent) {
  auto* root = FigureRoot("Mage", parent);
  engine::Transform* t = &root->GetTransform();
  auto robe = Paint("MageRobe", {0.35f, 0.3f, 0.75f, 1});
  Block("Robe", {0, 0.75f, 0}, {0.9f, 1.5f, 0.7f}, robe, t);
  Block("Head", {0, 1.75f, 0}, {0.45f, 0.45f, 0.45f}, Paint("Skin", kSkin), t);
  Block("Beard", {0, 1.5f, 0.2f}, {0.35f, 0.3f, 0.12f}, Paint("Beard", {0.92f, 0.92f, 0.95f, 1}), t);
  Block("HatBrim", {0, 2.02f, 0}, {0.8f, 0.08f, 0.8f}, robe, t);
  Block("Hat", {0, 2.25f, 0}, {0.4f, 0.4f, 0.4f}, robe, t);
  Block("Staff", {0.6f, 1.1f, 0.1f}, {0.08f, 2.2f, 0.08f}, Paint("Wood", {0.5f, 0.33f, 0.18f, 1}), t);
  Block("Orb", {0.6f, 2.25f, 0.1f}, {0.22f, 0.22f, 0.22f}, Paint("Orb", {0.5f, 0.9f, 1.f, 1}), t);
  return root;
}

engine::SceneObject* BuildSkeletonFigure(engine::Transform& parent) {
  auto* root = FigureRoot("SkeletonModel", parent);
  engine::Transform* t = &root->GetTransform();
  auto bone = Paint("Bone", {0.93f, 0.91f, 0.84f, 1});
  Block("Ribs", {0, 1.15f, 0}, {0.7f, 0.75f, 0.35f}, bone, t);
  Block("Pelvis", {0, 0.7f, 0}, {0.5f, 0.18f, 0.3f}, bone, t);
  Block("Skull", {0, 1.7f, 0}, {0.45f, 0.42f, 0.45f}, bone, t);
  Block("Eyes", {0, 1.74f, -0.23f}, {0.3f, 0.08f, 0.02f}, Paint("Eyes", {0.15f, 0.1f, 0.1f, 1}), t);
  Block("LeftArm", {-0.45f, 1.1f, 0}, {0.14f, 0.75f, 0.14f}, bone, t);
  Block("RightArm", {0.45f, 1.1f, 0}, {0.14f, 0.75f, 0.14f}, bone, t);
  Block("LeftLeg", {-0.17f, 0.32f, 0}, {0.15f, 0.64f, 0.15f}, bone, t);
  Block("RightLeg", {0.17f, 0.32f, 0}, {0.15f, 0.64f, 0.15f}, bone, t);
  Block("Blade", {0.45f, 0.95f, -0.45f}, {0.07f, 0.07f, 0.8f}, Paint("Rust", {0.55f, 0.35f, 0.25f, 1}), t);
  return root;
}

}  // namespace content
