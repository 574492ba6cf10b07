/*
 * Gives scene builders painted boxes and whole figures. A figure call makes a named root under the
 * parent, then hands it to the model builder that fills it. Materials from Paint go into Block.
 */
#include "content/player/box_figure.h"

#include "content/models/models.h"
#include "content/models/surface_styles.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace content {

namespace {

engine::SceneObject* FigureRoot(const char* name, engine::Transform& parent) {
  auto* root = engine::SceneObject::Create(name);
  root->GetTransform().SetParent(&parent, false);
  return root;
}

}  // namespace

std::shared_ptr<engine::Material> Paint(const std::string& name, engine::Color color) {
  // Each call makes a new material, even for a repeated name, so keep the result and pass it to
  // every Block that should share it.
  auto m = std::make_shared<engine::Material>(name);
  m->SetBaseColor(color);
  models::ApplySurfaceStyle(*m);
  return m;
}

engine::SceneObject* Block(const std::string& name, glm::vec3 position, glm::vec3 size,
                           const std::shared_ptr<engine::Material>& paint, engine::Transform* parent) {
  auto* o = engine::SceneObject::Create(name);
  if (parent) o->GetTransform().SetParent(parent, false);
  o->GetTransform().SetLocalPosition(position);
  // The size goes into the mesh and the transform's scale is left alone, so a box hung under this
  // one is not stretched: a 0.3 wide tie under a 0.7 wide bag stays 0.3 wide.
  o->AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::Box(size);
  o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(paint);
  return o;
}

engine::Color HeroColor(int heroKey) {
  return HeroMainColor(heroKey);
}

engine::SceneObject* BuildHeroFigure(engine::Transform& parent, int heroKey) {
  auto* root = FigureRoot("HeroModel", parent);
  BuildHero(*root, heroKey);
  return root;
}

void PaintHeroFigure(engine::SceneObject& figure, int heroKey) {
  RebuildHeroParts(figure, heroKey);
}

engine::SceneObject* BuildMageFigure(engine::Transform& parent) {
  auto* root = FigureRoot("Mage", parent);
  BuildMage(*root);
  return root;
}

engine::SceneObject* BuildSkeletonFigure(engine::Transform& parent) {
  auto* root = FigureRoot("SkeletonEnemy", parent);
  BuildSkeletonEnemy(*root);
  return root;
}

}  // namespace content
