#pragma once
// A template: a named builder that makes a fresh object hierarchy on demand. Instantiating builds
// the hierarchy inactive, places it, then activates it, so every component is created (in
// hierarchy order) before any is enabled.
#include <functional>
#include <string>

#include "engine/resources/asset.h"

namespace engine {

class SceneObject;
class Transform;

class Template : public Asset {
 public:
  // The builder fills in `root` (named after the template): components, children, values.
  using Builder = std::function<void(SceneObject& root)>;
  Template(std::string name, Builder builder) : Asset(std::move(name)), builder_(std::move(builder)) {}
  void Build(SceneObject& root) const {
    if (builder_) builder_(root);
  }

 private:
  Builder builder_;
};

// A new copy of `original`: at the top of the active scene (no parent) or under `parent`. With
// keepWorld the template's own placement is kept in world space; otherwise relative to the parent.
SceneObject* Instantiate(const Template& original, Transform* parent = nullptr, bool keepWorld = false);
SceneObject* Instantiate(const Template& original, glm::vec3 position, glm::quat rotation,
                         Transform* parent = nullptr);

}  // namespace engine
