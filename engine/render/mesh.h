#pragma once
// Triangle meshes: vertex positions, normals, tangents, one set of texture coordinates, and one
// index list per submesh (each submesh is drawn with its own material). Meshes are assets, shared
// between renderers; every change bumps Version() so the graphics device uploads it again.
//
//   auto mesh = std::make_shared<Mesh>("Crate");
//   mesh->SetVertices(positions); mesh->SetTriangles(indices, 0); mesh->RecalculateNormals();
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/bounds.h"
#include "engine/resources/asset.h"

namespace engine {

// Up to four bones move one vertex of a skinned mesh; weights add up to 1.
struct BoneWeight {
  std::array<int, 4> bone{0, 0, 0, 0};
  std::array<float, 4> weight{1.f, 0.f, 0.f, 0.f};
};

// What the graphics device keeps for an engine resource (buffers, textures). Released with it.
class GpuResource {
 public:
  virtual ~GpuResource() = default;
  std::uint64_t version = 0;  // the resource version it was made from
};

class Mesh : public Asset {
 public:
  explicit Mesh(std::string name = "Mesh") : Asset(std::move(name)) {}

  const std::vector<glm::vec3>& Vertices() const { return vertices_; }
  const std::vector<glm::vec3>& Normals() const { return normals_; }
  const std::vector<glm::vec4>& Tangents() const { return tangents_; }  // w is the bitangent's sign
  const std::vector<glm::vec2>& Uv() const { return uv_; }
  // Setting positions keeps the other vertex lists only when their length still matches.
  void SetVertices(std::vector<glm::vec3> vertices);
  void SetNormals(std::vector<glm::vec3> normals);
  void SetTangents(std::vector<glm::vec4> tangents);
  void SetUv(std::vector<glm::vec2> uv);
  int VertexCount() const { return static_cast<int>(vertices_.size()); }

  // Where the lit shader lays out surface patterns (tiles, stones, ripples, stripes), per vertex:
  // empty means the vertices' own positions and normals. A mesh baked from placed parts (a batch)
  // keeps each part's own positions and normals here, so its patterns sit where they would on
  // the part drawn alone. Both lists have a vertex's length or are empty.
  const std::vector<glm::vec3>& PatternPositions() const { return patternPositions_; }
  const std::vector<glm::vec3>& PatternNormals() const { return patternNormals_; }

  // Replaces the whole content by the given lists (one submesh) by swapping them with the mesh's
  // own: the caller gets the old storage back to fill next time, so a mesh rebuilt every frame
  // allocates nothing once its lists have grown. Indices are checked as SetTriangles checks them.
  struct Content {
    std::vector<glm::vec3> vertices, normals;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec3> patternPositions, patternNormals;  // empty, or one per vertex
    std::vector<std::uint32_t> indices;
    void Clear() {
      vertices.clear();
      normals.clear();
      uv.clear();
      patternPositions.clear();
      patternNormals.clear();
      indices.clear();
    }
  };
  void SwapContent(Content& content);

  int SubMeshCount() const { return static_cast<int>(submeshes_.size()); }
  void SetSubMeshCount(int count);
  // Three indices per triangle into the vertex lists; grows the submesh count when needed. An
  // index past the vertex list is a programming error (std::out_of_range).
  void SetTriangles(std::vector<std::uint32_t> indices, int submesh);
  const std::vector<std::uint32_t>& GetTriangles(int submesh) const;
  // Every submesh's indices, in submesh order.
  std::vector<std::uint32_t> AllTriangles() const;

  // Skinning data: one weight record per vertex and one bind pose (the inverse of the bone's
  // world matrix at bind time, relative to the renderer) per bone.
  const std::vector<BoneWeight>& BoneWeights() const { return boneWeights_; }
  const std::vector<glm::mat4>& BindPoses() const { return bindPoses_; }
  void SetBoneWeights(std::vector<BoneWeight> weights);
  void SetBindPoses(std::vector<glm::mat4> poses);

  // Face normals averaged at each vertex (meshes built with a vertex per face corner stay flat).
  void RecalculateNormals();
  // Tangents along the first texture coordinate's u direction (needs normals and uv).
  void RecalculateTangents();
  void RecalculateBounds();
  const Bounds& GetBounds() const { return bounds_; }

  void Clear();
  // Changes with every change of the mesh, and no two changes of any meshes share a number, so a
  // mesh and its version name one content for as long as the process runs.
  std::uint64_t Version() const { return version_; }

  // The graphics device's copy (buffers); owned by the mesh, made and replaced by the device.
  mutable std::unique_ptr<GpuResource> gpu;

 private:
  void Changed();

  std::vector<glm::vec3> vertices_, normals_;
  std::vector<glm::vec4> tangents_;
  std::vector<glm::vec2> uv_;
  std::vector<glm::vec3> patternPositions_, patternNormals_;
  std::vector<std::vector<std::uint32_t>> submeshes_;
  std::vector<BoneWeight> boneWeights_;
  std::vector<glm::mat4> bindPoses_;
  Bounds bounds_;
  std::uint64_t version_ = 1;
};

}  // namespace engine
