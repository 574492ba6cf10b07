#pragma once
// What a scatter job breaks: one command per mesh, and the ordered list of them a job runs.
//
//   ScatterCommands commands = ScatterCommands::From(statue);  // the object's own commands
//   Scatter(20).Run(host, whenDone, commands);
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace KrellScatter {

struct ScatterCommand {
  // Keeps `object` and `parent`. Without a mesh: the first mesh filter's in the object or its
  // children; without that, the current pose of the first skinned mesh renderer, baked into a new
  // mesh (then Renderer is that skinned renderer, MeshScale 1 and DestroyMesh set). With a mesh:
  // MeshScale is the object's world scale and Renderer the given one, else the first mesh renderer
  // in the object or its children.
  ScatterCommand(engine::SceneObject* object, engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                 engine::Renderer* renderer, bool destroy);

  engine::Ref<engine::SceneObject> GameObject;        // the object to break
  std::shared_ptr<engine::Mesh> Mesh;                 // the mesh read (null: nothing to break)
  engine::Ref<engine::Renderer> Renderer;             // places the fragments and gives their materials
  engine::Ref<engine::Transform> NewTransformParent;  // parent of the fragments; null: the scene's top
  bool Destroy = false;                               // destroy GameObject when the command is done
  glm::vec3 MeshScale{1.f};                           // multiplies the vertex positions per axis
  // Overrides of the job's settings for this mesh.
  std::optional<int> TargetPartCount;
  std::optional<float> TargetArea;
  std::optional<float> NewThicknessMin;
  std::optional<float> NewThicknessMax;
  bool DestroyMesh = false;  // release Mesh when done (set for baked poses)
};

class ScatterCommands {
 public:
  ScatterCommands() = default;
  // The commands `object` contributes (Add on a fresh list); an object converts to its commands,
  // so `job.Run(host, done, statue)` reads as it should.
  ScatterCommands(engine::SceneObject& object) { Add(object); }  // NOLINT(google-explicit-constructor)
  static ScatterCommands From(engine::SceneObject& object) { return ScatterCommands(object); }

  // The commands for `object`: those of the first scatter instruction on it or an active child,
  // if any; otherwise one for its mesh filter and one for its skinned mesh renderer (each when
  // present), parented to the object's parent and destroying the object.
  void Add(engine::SceneObject& object);
  void Add(ScatterCommand command) { commands_.push_back(std::move(command)); }

  std::size_t Count() const { return commands_.size(); }
  bool Empty() const { return commands_.empty(); }
  ScatterCommand& operator[](std::size_t i) { return commands_[i]; }
  const ScatterCommand& operator[](std::size_t i) const { return commands_[i]; }
  auto begin() { return commands_.begin(); }
  auto end() { return commands_.end(); }
  auto begin() const { return commands_.begin(); }
  auto end() const { return commands_.end(); }

 private:
  std::vector<ScatterCommand> commands_;
  bool _avoidRecursion = false;  // set while an instruction prepares its commands
};

}  // namespace KrellScatter
