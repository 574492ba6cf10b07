#pragma once
// Draws a mesh bent by bones. The bones are ordinary transforms (the limbs of a procedural
// figure); each vertex follows up to four of them by its bone weights, relative to the mesh's
// bind poses. The renderer poses a private copy of the mesh each frame it is drawn.
//
//   skinned->sharedMesh = bodyMesh; skinned->bones = {hip, leftLeg, rightLeg};
//   auto still = std::make_shared<Mesh>(); skinned->BakeMesh(*still);  // the pose of this moment
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> sharedMesh;
  std::vector<Ref<Transform>> bones;  // index i moves the vertices weighted to bone i

  // Writes the current pose into `out` in this renderer's local space: positions, normals and
  // tangents bent by the bones, with the shared mesh's texture coordinates and submeshes. A mesh
  // without bone weights (or without live bones) is copied as it is.
  void BakeMesh(Mesh& out) const;

  const Mesh* DrawMesh() const override;
  void PrepareDraw() override;

 private:
  std::shared_ptr<Mesh> posed_;
  std::uint64_t posedFrame_ = 0;
};

}  // namespace engine
