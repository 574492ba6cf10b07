/*
 * Poses a mesh on the CPU by blending bone matrices per vertex. PrepareDraw bakes the pose into a
 * private mesh, at most once per frame, and DrawMesh then hands that mesh to the drawing code;
 * until the first PrepareDraw it gives the unposed shared mesh.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include "engine/engine.h"
#include "engine/scene/transform.h"

namespace engine {

// `out` must not be the shared mesh, because it is cleared before the source is read. Without a
// shared mesh it stays empty.
void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
  out.Clear();
  if (!sharedMesh) return;
  const Mesh& src = *sharedMesh;
  std::vector<glm::vec3> positions = src.Vertices();
  std::vector<glm::vec3> normals = src.Normals();
  std::vector<glm::vec4> tangents = src.Tangents();
  const auto& weights = src.BoneWeights();
  const auto& bind = src.BindPoses();
  if (weights.size() == positions.size() && !bind.empty()) {
    // Bone i carries a vertex from bind space to world space; the renderer's inverse brings it home.
    glm::mat4 toLocal = GetTransform().WorldToLocalMatrix();
    // A missing or dead bone keeps the identity, so its vertices stay at their bind position in
    // local space.
    std::vector<glm::mat4> skin(bind.size(), glm::mat4(1.f));
    for (std::size_t i = 0; i < bind.size(); ++i) {
      if (i < bones.size() && bones[i]) skin[i] = toLocal * bones[i]->LocalToWorldMatrix() * bind[i];
    }
    for (std::size_t v = 0; v < positions.size(); ++v) {
      glm::mat4 m(0.f);
      float total = 0.f;
      for (int k = 0; k < 4; ++k) {
        int b = weights[v].bone[static_cast<std::size_t>(k)];
        float w = weights[v].weight[static_cast<std::size_t>(k)];
        if (w <= 0.f || b < 0 || static_cast<std::size_t>(b) >= skin.size()) continue;
        m += skin[static_cast<std::size_t>(b)] * w;
        total += w;
      }
      if (total <= 0.f) continue;
      // Dividing by the weights actually used makes up for skipped ones: 0.5 and 0.25 become 2/3
      // and 1/3. A vertex with no usable weight was left unbent above.
      m /= total;
      positions[v] = glm::vec3(m * glm::vec4(positions[v], 1.f));
      glm::mat3 n = glm::mat3(m);
      if (v < normals.size()) normals[v] = glm::normalize(n * normals[v]);
      if (v < tangents.size())
        tangents[v] = glm::vec4(glm::normalize(n * glm::vec3(tangents[v])), tangents[v].w);
    }
  }
  out.SetVertices(std::move(positions));
  out.SetNormals(std::move(normals));
  out.SetTangents(std::move(tangents));
  out.SetUv(src.Uv());
  out.SetSubMeshCount(src.SubMeshCount());
  for (int s = 0; s < src.SubMeshCount(); ++s) out.SetTriangles(src.GetTriangles(s), s);
}

void SkinnedMeshRenderer::PrepareDraw() {
  if (!sharedMesh) return;
  auto frame = static_cast<std::uint64_t>(Engine::Current().GetTime().frameCount);
  // posed_ is tested too, since posedFrame_ starts at 0 and could match frame 0 before any pose
  // exists. Bones moved after this frame's bake show in the next one.
  if (posed_ && posedFrame_ == frame) return;
  if (!posed_) posed_ = std::make_shared<Mesh>(sharedMesh->Name() + " (Posed)");
  BakeMesh(*posed_);
  posedFrame_ = frame;
}

const Mesh* SkinnedMeshRenderer::DrawMesh() const {
  if (posed_) return posed_.get();
  return sharedMesh.get();
}

}  // namespace engine
