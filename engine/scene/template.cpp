/*
 * Makes live copies of templates. Both Instantiate overloads open a construction phase, build the
 * hierarchy under a new root, put it in place and then close the phase, so activation sees the
 * finished objects at their final parent and position.
 */
#include "engine/scene/template.h"

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {
// Builds the copy's hierarchy; call between BeginConstruction and EndConstruction.
SceneObject* BuildCopy(const Template& original) {
  SceneObject* root = SceneObject::Create(original.Name());
  // A builder that throws a std::exception is logged and the root keeps whatever was added so far.
  // Catching it here lets the caller still reach EndConstruction.
  try {
    original.Build(*root);
  } catch (const std::exception& e) {
    Log::Errorf("building a copy of template '{}' failed: {}", original.Name(), e.what());
  }
  return root;
}
}  // namespace

SceneObject* Instantiate(const Template& original, Transform* parent, bool keepWorld) {
  Engine& engine = Engine::Current();
  engine.BeginConstruction();
  SceneObject* root = BuildCopy(original);
  if (parent != nullptr) root->GetTransform().SetParent(parent, keepWorld);
  engine.EndConstruction();
  return root;
}

SceneObject* Instantiate(const Template& original, glm::vec3 position, glm::quat rotation,
                         Transform* parent) {
  Engine& engine = Engine::Current();
  engine.BeginConstruction();
  SceneObject* root = BuildCopy(original);
  if (parent != nullptr) root->GetTransform().SetParent(parent, false);
  // Placement follows SetParent because the world values are converted through the parent; done
  // earlier, they would be reinterpreted as local ones.
  root->GetTransform().SetPosition(position);
  root->GetTransform().SetRotation(rotation);
  engine.EndConstruction();
  return root;
}

}  // namespace engine
