/*
 * Holds a mesh's vertex lists and one index list per submesh, and derives normals, tangents and
 * bounds from them. Edits to the lists end in Changed(), which gives the mesh a new version. Order
 * matters when building: positions come first because SetTriangles checks indices against them,
 * normals need positions and triangles, and tangents need normals and texture coordinates as well.
 */
#include "engine/render/mesh.h"
#include <atomic>

#include <stdexcept>

#include <fmt/format.h>

namespace engine {

void Mesh::Changed() {
  // The counter is shared by all meshes, so no two calls get the same number. Relaxed ordering is
  // enough because only that uniqueness matters.
  static std::atomic<std::uint64_t> versions{0};
  version_ = versions.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
  vertices_ = std::move(vertices);
  if (normals_.size() != vertices_.size()) normals_.clear();
  if (tangents_.size() != vertices_.size()) tangents_.clear();
  if (uv_.size() != vertices_.size()) uv_.clear();
  if (boneWeights_.size() != vertices_.size()) boneWeights_.clear();
  // The two pattern lists are used as a pair, so a wrong length in either one drops both.
  if (patternPositions_.size() != vertices_.size() || patternNormals_.size() != vertices_.size()) {
    patternPositions_.clear();
    patternNormals_.clear();
  }
  RecalculateBounds();
  Changed();
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
  normals_ = std::move(normals);
  Changed();
}

void Mesh::SetTangents(std::vector<glm::vec4> tangents) {
  tangents_ = std::move(tangents);
  Changed();
}

void Mesh::SetUv(std::vector<glm::vec2> uv) {
  uv_ = std::move(uv);
  Changed();
}

void Mesh::SwapContent(Content& content) {
  // The check runs before anything is swapped, so a throw leaves both the mesh and the caller's
  // lists as they were.
  for (std::uint32_t i : content.indices)
    if (i >= content.vertices.size())
      throw std::out_of_range(
          fmt::format("mesh '{}': index {} is past its {} vertices", Name(), i, content.vertices.size()));
  const std::size_t n = content.vertices.size();
  if (content.patternPositions.size() != n || content.patternNormals.size() != n) {
    content.patternPositions.clear();
    content.patternNormals.clear();
  }
  vertices_.swap(content.vertices);
  normals_.swap(content.normals);
  uv_.swap(content.uv);
  patternPositions_.swap(content.patternPositions);
  patternNormals_.swap(content.patternNormals);
  if (normals_.size() != n) normals_.clear();
  if (uv_.size() != n) uv_.clear();
  tangents_.clear();
  boneWeights_.clear();
  bindPoses_.clear();
  // Shrinking to one submesh keeps the storage of submesh 0, which the swap then hands back to the
  // caller for reuse.
  submeshes_.resize(1);
  submeshes_[0].swap(content.indices);
  RecalculateBounds();
  Changed();
}

void Mesh::SetSubMeshCount(int count) {
  submeshes_.resize(static_cast<std::size_t>(std::max(0, count)));
  Changed();
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices, int submesh) {
  if (submesh < 0)
    throw std::out_of_range(fmt::format("mesh '{}': submesh {} does not exist", Name(), submesh));
  for (std::uint32_t i : indices)
    if (i >= vertices_.size())
      throw std::out_of_range(
          fmt::format("mesh '{}': index {} is past its {} vertices; set the vertices first", Name(), i,
                      vertices_.size()));
  // Setting submesh 2 on a mesh that has one grows it to three, with submesh 1 left empty.
  if (static_cast<std::size_t>(submesh) >= submeshes_.size())
    submeshes_.resize(static_cast<std::size_t>(submesh) + 1);
  submeshes_[static_cast<std::size_t>(submesh)] = std::move(indices);
  Changed();
}

const std::vector<std::uint32_t>& Mesh::GetTriangles(int submesh) const {
  if (submesh < 0 || submesh >= SubMeshCount())
    throw std::out_of_range(
        fmt::format("mesh '{}' has {} submeshes, not {}", Name(), SubMeshCount(), submesh + 1));
  return submeshes_[static_cast<std::size_t>(submesh)];
}

std::vector<std::uint32_t> Mesh::AllTriangles() const {
  std::vector<std::uint32_t> out;
  for (const auto& s : submeshes_) out.insert(out.end(), s.begin(), s.end());
  return out;
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> weights) {
  boneWeights_ = std::move(weights);
  Changed();
}

void Mesh::SetBindPoses(std::vector<glm::mat4> poses) {
  bindPoses_ = std::move(poses);
  Changed();
}

void Mesh::RecalculateNormals() {
  std::vector<glm::vec3> normals(vertices_.size(), glm::vec3(0.f));
  for (const auto& s : submeshes_) {
    // One or two indices left over at the end are ignored: seven indices make two triangles.
    for (std::size_t t = 0; t + 2 < s.size(); t += 3) {
      glm::vec3 a = vertices_[s[t]], b = vertices_[s[t + 1]], c = vertices_[s[t + 2]];
      // The cross product's length is twice the triangle's area, so larger faces pull harder: a
      // right triangle with legs of 2 adds length 4, one with legs of 1 adds length 1.
      glm::vec3 n = glm::cross(b - a, c - a);  // area-weighted
      normals[s[t]] += n;
      normals[s[t + 1]] += n;
      normals[s[t + 2]] += n;
    }
  }
  for (auto& n : normals) {
    float len = glm::length(n);
    // A vertex that no triangle uses, or whose face normals cancel out, gets an up vector instead
    // of a division by zero.
    n = len > 0.f ? n / len : glm::vec3(0, 1, 0);
  }
  normals_ = std::move(normals);
  Changed();
}

void Mesh::RecalculateTangents() {
  // This default stays for every vertex when normals or texture coordinates do not match the
  // vertex count, and for single vertices that get no usable direction below.
  std::vector<glm::vec4> tangents(vertices_.size(), glm::vec4(1, 0, 0, 1));
  if (normals_.size() == vertices_.size() && uv_.size() == vertices_.size()) {
    std::vector<glm::vec3> tan(vertices_.size(), glm::vec3(0.f)), bit(vertices_.size(), glm::vec3(0.f));
    for (const auto& s : submeshes_) {
      for (std::size_t t = 0; t + 2 < s.size(); t += 3) {
        std::uint32_t i0 = s[t], i1 = s[t + 1], i2 = s[t + 2];
        glm::vec3 e1 = vertices_[i1] - vertices_[i0], e2 = vertices_[i2] - vertices_[i0];
        glm::vec2 d1 = uv_[i1] - uv_[i0], d2 = uv_[i2] - uv_[i0];
        float det = d1.x * d2.y - d2.x * d1.y;
        // Texture coordinates that span no area have no u direction, and dividing by det would
        // blow up.
        if (std::abs(det) < 1e-12f) continue;
        float r = 1.f / det;
        // Solves the edges for the directions in which u and v grow. With d1 = (1, 0) and d2 = (0,
        // 1), det is 1, sdir is e1 and tdir is e2.
        glm::vec3 sdir = (e1 * d2.y - e2 * d1.y) * r, tdir = (e2 * d1.x - e1 * d2.x) * r;
        for (std::uint32_t i : {i0, i1, i2}) {
          tan[i] += sdir;
          bit[i] += tdir;
        }
      }
    }
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
      glm::vec3 n = normals_[i];
      // Takes out the part along the normal so the tangent lies in the surface: n = (0, 1, 0) and
      // a sum of (1, 1, 0) leave (1, 0, 0).
      glm::vec3 t = tan[i] - n * glm::dot(n, tan[i]);
      if (glm::length(t) < 1e-12f) continue;
      t = glm::normalize(t);
      // w is -1 where the texture is mirrored, so that cross(n, t) * w points to the side on which
      // v grows.
      float w = glm::dot(glm::cross(n, t), bit[i]) < 0.f ? -1.f : 1.f;
      tangents[i] = glm::vec4(t, w);
    }
  }
  tangents_ = std::move(tangents);
  Changed();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from a real vertex, not from zero, keeps the origin out of the box of a mesh that
  // lies away from it.
  glm::vec3 lo = vertices_[0], hi = vertices_[0];
  for (const auto& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  tangents_.clear();
  uv_.clear();
  patternPositions_.clear();
  patternNormals_.clear();
  submeshes_.clear();
  boneWeights_.clear();
  bindPoses_.clear();
  bounds_ = {};
  Changed();
}

}  // namespace engine
