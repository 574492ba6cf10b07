/*
 * Turns the engine's scenes into a JSON tree. DumpScenes makes one entry per open scene plus the
 * persistent one, and DumpObject recurses from each root object through its transform's children,
 * nesting every child in its parent's entry.
 */
#include "engine/scene/scene_dump.h"

#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

nlohmann::json DumpObject(const SceneObject& object) {
  nlohmann::json components = nlohmann::json::array();
  for (const auto& c : object.Components()) components.push_back(c->TypeName());
  // Starts as an explicit array for the empty case: a default json value is null, so an object
  // without children would otherwise dump null instead of [].
  nlohmann::json children = nlohmann::json::array();
  for (const Transform* child : object.GetTransform().Children())
    children.push_back(DumpObject(child->GetSceneObject()));
  return {{"name", object.Name()},
          {"active", object.ActiveSelf()},
          {"activeInHierarchy", object.ActiveInHierarchy()},
          {"tag", object.Tag()},
          {"layer", object.Layer()},
          {"components", components},
          {"children", children}};
}

nlohmann::json DumpScenes(const Engine& engine) {
  nlohmann::json scenes = nlohmann::json::array();
  auto add = [&](Scene scene) {
    nlohmann::json objects = nlohmann::json::array();
    for (const SceneObject* root : scene.GetRootObjects()) objects.push_back(DumpObject(*root));
    scenes.push_back({{"name", scene.Name()},
                      {"buildIndex", scene.BuildIndex()},
                      {"loaded", scene.IsLoaded()},
                      {"active", scene == engine.ActiveScene()},
                      {"persistent", scene.IsPersistent()},
                      {"objects", objects}});
  };
  for (Scene scene : engine.OpenScenes()) add(scene);
  // The registry keeps the persistent scene out of its open list, so it is added separately and
  // comes last.
  add(engine.PersistentScene());
  return {{"scenes", scenes}};
}

}  // namespace engine
