#pragma once
// The scenes an engine knows: those registered in the build (a name, a build index and the
// builder that makes the scene's objects), and the record of every scene ever opened, with its
// top-level objects. The engine loads and unloads scenes; the registry keeps what they are.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_key.h"
#include "engine/scene/scene.h"

namespace engine {

class SceneObject;

// One opened scene. Its handle is never reused, so a Scene value that outlives it stays harmless.
struct SceneData {
  int handle = 0;
  std::string name;
  int buildIndex = -1;
  bool loaded = false;
  bool unloaded = false;
  bool persistent = false;
  // Top-level objects in order. A removed one leaves a null until the next compaction, so taking
  // many objects out stays linear; read them through LiveRoots().
  std::vector<SceneObject*> roots;
  bool rootsDirty = false;
  std::vector<SceneObject*> LiveRoots() const;
};

class SceneRegistry {
 public:
  // `builder` makes the scene's objects (SceneObject::Create lands in the scene being built).
  using SceneBuilder = std::function<void(Scene scene)>;
  struct Entry {
    std::string name;
    int buildIndex;
    SceneBuilder builder;
  };

  // Opens the persistent scene ("DontDestroyOnLoad"): loaded from the start, never unloaded, not
  // in the open list.
  SceneRegistry();

  // ---- the build
  void Register(std::string name, int buildIndex, SceneBuilder builder);
  bool Has(const std::string& name) const;
  std::vector<std::string> Names() const;  // in registration order
  // The first entry registered with that name or build index, or null.
  const Entry* FindEntry(const std::string& name) const;
  const Entry* FindEntry(int buildIndex) const;

  // ---- opened scenes
  SceneData* Find(int handle) const;  // null for a handle never given out
  Scene Persistent() const { return persistent_; }
  // Handles of the open scenes in the order they were opened (the persistent scene is not among them).
  const std::vector<int>& OpenHandles() const { return open_; }
  std::vector<Scene> Open() const;
  // Loaded scenes and the persistent one, top-level objects in order, depth first; stops when
  // `visit` returns false.
  void ForEachObject(const std::function<bool(SceneObject&)>& visit, bool includeInactive) const;

  // Transforms and the engine move objects in and out of a scene's top level.
  void AddRoot(EngineKey, SceneObject& object, Scene scene);
  void RemoveRoot(EngineKey, SceneObject& object);

 private:
  friend class Engine;
  friend class ObjectLifecycle;

  int NewRecord(const std::string& name, int buildIndex);  // returns its handle
  // A new record, listed as open at once.
  int OpenNew(const std::string& name, int buildIndex);
  void Close(SceneData& data);  // leaves the open list; the record stays
  void CompactRoots(SceneData& data);
  void CompactAllRoots();

  std::vector<Entry> entries_;
  std::vector<std::unique_ptr<SceneData>> records_;  // every scene ever opened, by handle - 1
  std::vector<int> open_;                            // handles, in opening order
  Scene persistent_;
};

}  // namespace engine
