/*
 * Walks the engine's objects with callbacks that return true to go on and false to stop; the final
 * false leaves out inactive objects.
 */
#include "engine/find_objects.h"

namespace engine {

SceneObject* FindObjectByName(std::string_view name) {
  SceneObject* found = nullptr;
  Engine::Current().ForEachObject(
      [&](SceneObject& o) {
        if (o.Name() != name) return true;
        found = &o;
        return false;
      },
      false);
  return found;
}

SceneObject* FindWithTag(std::string_view tag) {
  SceneObject* found = nullptr;
  Engine::Current().ForEachObject(
      [&](SceneObject& o) {
        if (!o.CompareTag(tag)) return true;
        found = &o;
        return false;
      },
      false);
  return found;
}

// Returns true even after a match, so the walk goes on to the rest; without a match the vector is
// empty.
std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) {
  std::vector<SceneObject*> out;
  Engine::Current().ForEachObject(
      [&](SceneObject& o) {
        if (o.CompareTag(tag)) out.push_back(&o);
        return true;
      },
      false);
  return out;
}

}  // namespace engine
