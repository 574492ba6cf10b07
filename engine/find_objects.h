#pragma once
// Finding objects by name, tag or component type. Each walks the open scenes in opening order,
// then the persistent scene: top-level objects in order, depth first, inactive objects only when
// asked. Objects of a scene that is being built count, so a creation handler finds its neighbours.
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/scene_object.h"

namespace engine {

SceneObject* FindObjectByName(std::string_view name);  // the first active object with the name
SceneObject* FindWithTag(std::string_view tag);        // the first active object with the tag
std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);

// The first live component of type T, or null.
template <class T>
T* FindFirstObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  Engine::Current().ForEachObject(
      [&](SceneObject& o) {
        for (const auto& c : o.Components()) {
          if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) {
            found = t;
            return false;
          }
        }
        return true;
      },
      includeInactive);
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  Engine::Current().ForEachObject(
      [&](SceneObject& o) {
        for (const auto& c : o.Components())
          if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        return true;
      },
      includeInactive);
  return out;
}

}  // namespace engine
