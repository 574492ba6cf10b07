#pragma once
// Component lookups that also find interfaces (types that are not components themselves).
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace KrellScatter {

class Extensions {
 public:
  // The first component of type T on `object` or, depth first, on its active children; null if
  // none. T may be any class a component derives from (an interface such as IScatterInstruction).
  template <class T>
  static T* GetComponentInChildrenPure(const engine::SceneObject& object) {
    for (const auto& component : object.Components())
      if (auto* found = dynamic_cast<T*>(component.get()); found != nullptr && !component->IsDestroyed())
        return found;
    for (const engine::Transform* child : object.GetTransform().Children()) {
      const engine::SceneObject& o = child->GetSceneObject();
      if (!o.ActiveInHierarchy()) continue;
      if (T* found = GetComponentInChildrenPure<T>(o)) return found;
    }
    return nullptr;
  }
};

}  // namespace KrellScatter
