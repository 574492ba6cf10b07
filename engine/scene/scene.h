#pragma once
// A scene: the engine's handle to a loaded (or loading) set of top-level objects.
#include <string>
#include <vector>

namespace engine {

class SceneObject;

enum class LoadMode { Single, Additive };

class Scene {
 public:
  Scene() = default;  // no scene
  explicit Scene(int handle) : handle_(handle) {}

  int Handle() const { return handle_; }
  // Open (loading or loaded) and not unloaded.
  bool IsValid() const;
  bool IsLoaded() const;
  // The scene that keeps objects across scene changes; never unloaded.
  bool IsPersistent() const;
  // Kept after unloading, so notifications can name it.
  const std::string& Name() const;
  int BuildIndex() const;  // -1 for scenes not in the build list
  std::vector<SceneObject*> GetRootObjects() const;
  int RootCount() const;

  friend bool operator==(Scene a, Scene b) { return a.handle_ == b.handle_; }

 private:
  int handle_ = 0;
};

}  // namespace engine
