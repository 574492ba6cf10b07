/*
 * Answers questions about scenes from the current engine's data. A Scene carries only a number,
 * and its queries look that number up afresh through Data(), so a copy can outlive the scene; a
 * handle with no data gives false, an empty name, -1 or no roots. Scenes searches the engine's
 * open scenes instead.
 */
#include "engine/scene/scene.h"

#include "engine/engine.h"

namespace engine {

namespace {
// Name() returns a reference, so its empty result must be an object that outlives the call.
const std::string kNoName;
SceneData* Data(int handle) {
  return Engine::HasCurrent() ? Engine::Current().FindSceneData(handle) : nullptr;
}
}  // namespace

bool Scene::IsValid() const {
  SceneData* d = Data(handle_);
  return d != nullptr && !d->unloaded;
}
bool Scene::IsLoaded() const {
  SceneData* d = Data(handle_);
  return d != nullptr && d->loaded;
}
bool Scene::IsPersistent() const {
  SceneData* d = Data(handle_);
  return d != nullptr && d->persistent;
}
const std::string& Scene::Name() const {
  SceneData* d = Data(handle_);
  return d ? d->name : kNoName;
}
int Scene::BuildIndex() const {
  SceneData* d = Data(handle_);
  return d ? d->buildIndex : -1;
}
std::vector<SceneObject*> Scene::GetRootObjects() const {
  SceneData* d = Data(handle_);
  return d ? d->LiveRoots() : std::vector<SceneObject*>{};
}
int Scene::RootCount() const {
  SceneData* d = Data(handle_);
  return d ? static_cast<int>(d->LiveRoots().size()) : 0;
}

Scene Scenes::GetAt(int index) {
  auto open = Engine::Current().OpenScenes();
  if (index < 0 || index >= static_cast<int>(open.size())) return Scene();
  return open[static_cast<std::size_t>(index)];
}

Scene Scenes::GetByName(const std::string& name) {
  for (Scene s : Engine::Current().OpenScenes())
    if (s.Name() == name) return s;
  return Scene();
}

}  // namespace engine
