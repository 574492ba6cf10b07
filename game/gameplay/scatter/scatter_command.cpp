/*
 * Turns scene objects into the commands a scatter job works through: an instruction component may
 * decide what is added, otherwise each kind of mesh found yields one command.
 */
#include "game/gameplay/scatter/scatter_command.h"

#include "engine/render/skinned_mesh_renderer.h"
#include "game/gameplay/scatter/extensions.h"
#include "game/gameplay/scatter/i_scatter_instruction.h"

namespace KrellScatter {

// The first mesh found wins: the one passed in, then a MeshFilter's, then a baked skinned pose.
// Only the baked one is made here for this command, so DestroyMesh is set for it alone.
ScatterCommand::ScatterCommand(engine::SceneObject* object, engine::Transform* parent,
                               std::shared_ptr<engine::Mesh> mesh, engine::Renderer* renderer, bool destroy)
    : GameObject(object), NewTransformParent(parent), Destroy(destroy) {
  if (!mesh && object != nullptr) {
    if (auto* filter = object->GetComponentInChildren<engine::MeshFilter>()) mesh = filter->mesh;
  }
  if (!mesh && object != nullptr) {
    if (auto* skinned = object->GetComponentInChildren<engine::SkinnedMeshRenderer>()) {
      auto baked = std::make_shared<engine::Mesh>(object->Name() + " (baked)");
      skinned->BakeMesh(*baked);
      Mesh = std::move(baked);
      Renderer = skinned;
      MeshScale = glm::vec3(1.f);
      DestroyMesh = true;
      return;
    }
  }
  Mesh = std::move(mesh);
  if (object != nullptr) MeshScale = object->GetTransform().LossyScale();
  if (renderer == nullptr && object != nullptr)
    renderer = object->GetComponentInChildren<engine::MeshRenderer>();
  Renderer = renderer;
}

// While an instruction runs, no other is asked for any object, so its call back with its own
// object builds the usual commands instead of recursing. The flag is cleared on a throw too, or
// later calls would skip instructions.
void ScatterCommands::Add(engine::SceneObject& object) {
  if (!_avoidRecursion) {
    if (auto* instruction = Extensions::GetComponentInChildrenPure<IScatterInstruction>(object)) {
      _avoidRecursion = true;
      try {
        instruction->PrepareScatter(*this);
      } catch (...) {
        _avoidRecursion = false;
        throw;
      }
      _avoidRecursion = false;
      return;
    }
  }
  engine::Transform* parent = object.GetTransform().Parent();
  if (auto* filter = object.GetComponentInChildren<engine::MeshFilter>())
    commands_.emplace_back(&object, parent, filter->mesh,
                           object.GetComponentInChildren<engine::MeshRenderer>(), true);
  if (auto* skinned = object.GetComponentInChildren<engine::SkinnedMeshRenderer>())
    commands_.emplace_back(&object, parent, skinned->sharedMesh, skinned, true);
}

}  // namespace KrellScatter
