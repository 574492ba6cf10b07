/*
 * Creates scene objects through the current Engine, finds their scene, and attaches components to
 * them. The constructor makes the transform itself, so it takes index 0; later components come in
 * through Attach, which sets up ownership before the engine's lifecycle is told. SetActive
 * likewise changes its flag first and leaves the consequences to the lifecycle.
 */
#include "engine/scene/scene_object.h"

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/layers.h"
#include "engine/scene/transform.h"

namespace engine {

SceneObject* SceneObject::Create(std::string name) {
  return Engine::Current().CreateObject(std::move(name), {});
}

SceneObject* SceneObject::Create(std::string name, Scene scene) {
  return Engine::Current().CreateObject(std::move(name), scene);
}

SceneObject::SceneObject(std::string name, Scene scene) : Object(std::move(name)), scene_(scene) {
  // Wired by hand because Attach calls shared_from_this, which throws while the object is still
  // under construction and no shared_ptr owns it.
  auto transform = std::make_shared<Transform>();
  transform->owner_ = this;
  transform->typeName_ = &engine::TypeName<Transform>();
  // A transform has no handlers; it is live from the start and never visited by the frame.
  transform->created_ = transform->live_ = transform->started_ = true;
  transform->missing_ = Component::kFixedBit | Component::kUpdateBit | Component::kLateBit;
  transform_ = transform.get();
  components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() = default;

Scene SceneObject::GetScene() const {
  // AddRoot sets scene_ when an object enters a top level; a child's own value can be stale, so
  // the root's is read.
  const Transform* t = transform_;
  while (t->Parent() != nullptr) t = t->Parent();
  return t->GetSceneObject().scene_;
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer >= Layers::kCount) {
    Log::Errorf("layer {} of '{}' is out of range 0..{}", layer, Name(), Layers::kCount - 1);
    return;
  }
  layer_ = layer;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active || IsDestroyed()) return;
  activeSelf_ = active;
  Engine::Current().Lifecycle().ActiveChanged({}, *this);
}

void SceneObject::Attach(std::shared_ptr<Component> component, const std::string* typeName,
                         bool hearsVisibility) {
  if (IsDestroyed()) throw std::logic_error("AddComponent on a destroyed object '" + Name() + "'");
  component->owner_ = this;
  component->ownerStrong_ = std::static_pointer_cast<SceneObject>(shared_from_this());
  component->typeName_ = typeName;
  component->hearsVisibility_ = hearsVisibility;
  // Only the step from zero to one listener moves the shared counter; a second listener on the
  // same object leaves it alone.
  if (hearsVisibility && visibilityListeners_++ == 0) ++visibilityListenerChanges_;
  Component& c = *component;
  components_.push_back(std::move(component));
  ++componentsVersion_;
  // Comes last because it can run the component's OnCreate, which must already find the component
  // in the list.
  Engine::Current().Lifecycle().ComponentAttached({}, c);
}

}  // namespace engine
