/*
 * Makes the materials and scene objects that the model builders assemble into figures.
 * TintablePaint keeps its colour in a texture, while CharacterPaint and GlowPaint start from Paint
 * and set one more property on the result. Box and Empty hang objects under a parent in its local
 * space, so a child built on an arm or head moves with it. MakeLoosePiece comes last, giving a
 * finished piece its own body and collider.
 */
#include "content/models/model_kit.h"

#include "content/player/box_figure.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "engine/render/texture2d.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace content::models {

PaintRef TintablePaint(const std::string& name, engine::Color color) {
  auto texture = engine::Texture2D::Create(1, 1, engine::TextureFormat::RGBA32, false);
  texture->SetName(name);
  texture->SetFilterMode(engine::FilterMode::Point);
  texture->SetPixel(0, 0, {color.r, color.g, color.b, 1.f});
  texture->Apply();
  auto m = std::make_shared<engine::Material>(name);
  // Opacity sits here while the texel's alpha stays 1, so it counts once: 0.5 stays 0.5 and is not
  // multiplied down to 0.25.
  m->SetBaseColor({1.f, 1.f, 1.f, color.a});
  m->SetMainTexture(std::move(texture));
  m->SetFloat(engine::Material::kRimLight, kCharacterRim);
  return m;
}

PaintRef CharacterPaint(const std::string& name, engine::Color color) {
  auto m = Paint(name, color);
  m->SetFloat(engine::Material::kRimLight, kCharacterRim);
  return m;
}

PaintRef GlowPaint(const std::string& name, engine::Color color, float glow) {
  auto m = Paint(name, color);
  // Each channel is scaled by the glow, so red 0.5 at glow 0.6 emits 0.3; the colour's own alpha
  // plays no part.
  m->SetColor(engine::Material::kEmission, {color.r * glow, color.g * glow, color.b * glow, 1.f});
  return m;
}

engine::SceneObject* Box(const std::string& name, engine::Transform& parent, glm::vec3 position,
                         glm::vec3 size, const PaintRef& paint, glm::vec3 eulerDegrees) {
  engine::SceneObject* o = Block(name, position, size, paint, &parent);
  if (eulerDegrees != glm::vec3(0.f)) o->GetTransform().SetLocalEulerAngles(eulerDegrees);
  return o;
}

engine::SceneObject* Empty(const std::string& name, engine::Transform& parent, glm::vec3 position,
                           glm::vec3 eulerDegrees) {
  auto* o = engine::SceneObject::Create(name);
  // Parented first, so the position and angles set below are read in the parent's frame.
  o->GetTransform().SetParent(&parent, false);
  o->GetTransform().SetLocalPosition(position);
  if (eulerDegrees != glm::vec3(0.f)) o->GetTransform().SetLocalEulerAngles(eulerDegrees);
  return o;
}

void MakeLoosePiece(engine::SceneObject& piece, float kilograms) {
  // Kept when the piece has no mesh. Otherwise only the piece's own mesh is measured: a loose
  // arm's box leaves out the hand hung on it.
  engine::Bounds b{glm::vec3(0.f), glm::vec3(0.1f)};
  if (auto* filter = piece.GetComponent<engine::MeshFilter>(); filter && filter->mesh)
    b = filter->mesh->GetBounds();
  MakeLoosePiece(piece, kilograms, b);
}

void MakeLoosePiece(engine::SceneObject& piece, float kilograms, const engine::Bounds& box) {
  // Adds a body and a collider without looking for existing ones, so call it once per piece.
  piece.AddComponent<engine::RigidBody>()->SetMass(kilograms);
  auto* collider = piece.AddComponent<engine::BoxCollider>();
  collider->SetCenter(box.center);
  // The floor works per axis: a size of 0.3 x 0.2 x 0.02 becomes 0.3 x 0.2 x 0.05.
  collider->SetSize(glm::max(box.Size(), glm::vec3(0.05f)));  // thin pieces still collide
}

}  // namespace content::models
