/*
 * Keeps the registered scene builders and a record for each scene opened. Handles index the record
 * list, while a separate list holds the open ones in order. Top-level objects store their slot in
 * the scene's root list, so removal only nulls that slot and CompactRoots closes the gaps later.
 * Code that reads roots must therefore skip nulls, as LiveRoots does.
 */
#include "engine/scene_registry.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

SceneRegistry::SceneRegistry() {
  // Uses NewRecord rather than OpenNew, which keeps this scene out of the open list. As the first
  // record it gets handle 1.
  int handle = NewRecord("DontDestroyOnLoad", -1);
  SceneData& persistent = *Find(handle);
  persistent.persistent = true;
  persistent.loaded = true;
  persistent_ = Scene(handle);
}

void SceneRegistry::Register(std::string name, int buildIndex, SceneBuilder builder) {
  // Duplicate names or build indices are accepted; lookups then return the entry registered first.
  entries_.push_back({std::move(name), buildIndex, std::move(builder)});
}

bool SceneRegistry::Has(const std::string& name) const {
  return FindEntry(name) != nullptr;
}

std::vector<std::string> SceneRegistry::Names() const {
  std::vector<std::string> names;
  for (const Entry& e : entries_) names.push_back(e.name);
  return names;
}

const SceneRegistry::Entry* SceneRegistry::FindEntry(const std::string& name) const {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
  // Points into entries_, so a later Register may reallocate the vector and invalidate it.
  return it == entries_.end() ? nullptr : &*it;
}

const SceneRegistry::Entry* SceneRegistry::FindEntry(int buildIndex) const {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.buildIndex == buildIndex; });
  return it == entries_.end() ? nullptr : &*it;
}

int SceneRegistry::NewRecord(const std::string& name, int buildIndex) {
  auto data = std::make_unique<SceneData>();
  // A handle is the record's index plus one, which leaves 0 free to mean no scene. Find reverses
  // this, so records must not be removed or reordered.
  data->handle = static_cast<int>(records_.size()) + 1;
  data->name = name;
  data->buildIndex = buildIndex;
  records_.push_back(std::move(data));
  return records_.back()->handle;
}

int SceneRegistry::OpenNew(const std::string& name, int buildIndex) {
  int handle = NewRecord(name, buildIndex);
  open_.push_back(handle);
  return handle;
}

void SceneRegistry::Close(SceneData& data) {
  std::erase(open_, data.handle);
}

SceneData* SceneRegistry::Find(int handle) const {
  if (handle <= 0 || handle > static_cast<int>(records_.size())) return nullptr;
  return records_[static_cast<std::size_t>(handle - 1)].get();
}

std::vector<Scene> SceneRegistry::Open() const {
  std::vector<Scene> out;
  out.reserve(open_.size());
  for (int handle : open_) out.emplace_back(handle);
  return out;
}

void SceneRegistry::ForEachObject(const std::function<bool(SceneObject&)>& visit,
                                  bool includeInactive) const {
  // Returning true for a destroyed or inactive object skips its subtree but goes on with the rest;
  // false ends the whole walk. Children are iterated in place, so visit must not change the child
  // list its object belongs to.
  std::function<bool(SceneObject&)> walk = [&](SceneObject& o) {
    if (o.IsDestroyed()) return true;
    if (!includeInactive && !o.ActiveInHierarchy()) return true;
    if (!visit(o)) return false;
    for (Transform* child : o.GetTransform().Children())
      if (!walk(child->GetSceneObject())) return false;
    return true;
  };
  // A copy, so a visitor that opens or closes scenes does not disturb this loop. LiveRoots below
  // likewise returns a copy.
  std::vector<int> handles = open_;
  handles.push_back(persistent_.Handle());
  for (int handle : handles) {
    SceneData* data = Find(handle);
    for (SceneObject* root : data->LiveRoots())
      if (!walk(*root)) return;
  }
}

std::vector<SceneObject*> SceneData::LiveRoots() const {
  std::vector<SceneObject*> out;
  out.reserve(roots.size());
  for (SceneObject* o : roots)
    if (o != nullptr) out.push_back(o);
  return out;
}

void SceneRegistry::AddRoot(EngineKey, SceneObject& object, Scene scene) {
  object.scene_ = scene;
  if (SceneData* data = Find(scene.Handle())) {
    // The slot is recorded before the push, when the size equals the index the object is about to
    // get.
    object.rootIndex_ = data->roots.size();
    data->roots.push_back(&object);
  }
}

void SceneRegistry::RemoveRoot(EngineKey, SceneObject& object) {
  SceneData* data = Find(object.scene_.Handle());
  if (data == nullptr) return;
  // Checks that the slot really holds this object, since rootIndex_ means nothing for an object
  // that is not top-level. Nulling instead of erasing keeps the other roots' indices valid.
  if (object.rootIndex_ < data->roots.size() && data->roots[object.rootIndex_] == &object) {
    data->roots[object.rootIndex_] = nullptr;
    data->rootsDirty = true;
  }
}

void SceneRegistry::CompactRoots(SceneData& data) {
  if (!data.rootsDirty) return;
  // Compacts in place, keeping the order: out never passes the slot being read. [A, null, C]
  // becomes [A, C], and C's rootIndex_ drops from 2 to 1.
  std::size_t out = 0;
  for (SceneObject* o : data.roots) {
    if (o == nullptr) continue;
    o->rootIndex_ = out;
    data.roots[out++] = o;
  }
  data.roots.resize(out);
  data.rootsDirty = false;
}

void SceneRegistry::CompactAllRoots() {
  // Covers closed and persistent scenes too; records without gaps return at once through
  // rootsDirty.
  for (auto& record : records_) CompactRoots(*record);
}

}  // namespace engine
