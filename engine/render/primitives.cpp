/*
 * Builds box, quad and sphere meshes by appending faces to three parallel lists of positions,
 * texture coordinates and indices. AddQuad and AddTriangle give each face fresh vertices, and
 * Finish moves the completed lists into a Mesh and has it work out normals and tangents. The
 * corner order passed in decides which side is the front, so it must survive any edit to a face.
 */
#include "engine/render/primitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

namespace engine {

namespace {
// Adds a flat quad a, b, c, d (in winding order) to the lists.
void AddQuad(std::vector<glm::vec3>& v, std::vector<glm::vec2>& uv, std::vector<std::uint32_t>& idx,
             glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
  // Taken before the insert, so the indices point at this face's own corners. The second face of a
  // box has base 4 and adds 4, 5, 6 and 4, 6, 7.
  auto base = static_cast<std::uint32_t>(v.size());
  v.insert(v.end(), {a, b, c, d});
  uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Same winding rule as AddQuad; the texture coordinates are those of a quad's first three corners,
// so half the texture is used.
void AddTriangle(std::vector<glm::vec3>& v, std::vector<glm::vec2>& uv, std::vector<std::uint32_t>& idx,
                 glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  auto base = static_cast<std::uint32_t>(v.size());
  v.insert(v.end(), {a, b, c});
  uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}});
  idx.insert(idx.end(), {base, base + 1, base + 2});
}

std::shared_ptr<Mesh> Finish(const char* name, std::vector<glm::vec3> v, std::vector<glm::vec2> uv,
                             std::vector<std::uint32_t> idx) {
  auto mesh = std::make_shared<Mesh>(name);
  mesh->SetVertices(std::move(v));
  mesh->SetUv(std::move(uv));
  // Positions and triangles must be in place before the normals are worked out from them. As no
  // two faces share a vertex, no normal is averaged across an edge.
  mesh->SetTriangles(std::move(idx), 0);
  mesh->RecalculateNormals();
  mesh->RecalculateTangents();
  return mesh;
}
}  // namespace

std::shared_ptr<Mesh> Primitives::Box(glm::vec3 size) {
  glm::vec3 h = size * 0.5f;
  std::vector<glm::vec3> v;
  std::vector<glm::vec2> uv;
  std::vector<std::uint32_t> idx;
  // Each face: corners such that cross(b - a, c - a) points along the outward normal.
  AddQuad(v, uv, idx, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z});      // +x
  // On the four side faces the first edge runs up +y, so the texture's v axis points up on each of
  // them.
  AddQuad(v, uv, idx, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z});  // -x
  AddQuad(v, uv, idx, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z});      // +y
  AddQuad(v, uv, idx, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z});  // -y
  AddQuad(v, uv, idx, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z});      // +z
  AddQuad(v, uv, idx, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z});  // -z
  return Finish("Box", std::move(v), std::move(uv), std::move(idx));
}

std::shared_ptr<Mesh> Primitives::Quad(glm::vec2 size) {
  glm::vec2 h = size * 0.5f;
  std::vector<glm::vec3> v;
  std::vector<glm::vec2> uv;
  std::vector<std::uint32_t> idx;
  // The first edge runs along +z and the second along +x; z cross x is +y, so the front faces up.
  AddQuad(v, uv, idx, {-h.x, 0, -h.y}, {-h.x, 0, h.y}, {h.x, 0, h.y}, {h.x, 0, -h.y});
  return Finish("Quad", std::move(v), std::move(uv), std::move(idx));
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int rings, int segments) {
  // With one ring, the same band would touch both poles and its triangles would collapse; two
  // segments would enclose no volume.
  rings = std::max(2, rings);
  segments = std::max(3, segments);
  // Ring 0 is the top pole and the last ring the bottom one, where all segments meet in one point.
  auto point = [&](int ring, int seg) {
    float theta = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(rings);  // from the top
    float phi = glm::two_pi<float>() * static_cast<float>(seg) / static_cast<float>(segments);
    return radius *
           glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
  };
  std::vector<glm::vec3> v;
  std::vector<glm::vec2> uv;
  std::vector<std::uint32_t> idx;
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // In the top band a and b coincide at the pole, and in the bottom band c and d do, so each
      // needs one triangle instead of a quad. The default 6 rings and 8 segments give 16 triangles
      // and 32 quads: 176 vertices.
      glm::vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
      // Outward: going down the sphere (a -> d) and around (a -> b).
      if (r == 0)
        AddTriangle(v, uv, idx, a, c, d);
      else if (r == rings - 1)
        AddTriangle(v, uv, idx, a, b, d);
      else
        AddQuad(v, uv, idx, a, b, c, d);
    }
  }
  return Finish("Sphere", std::move(v), std::move(uv), std::move(idx));
}

}  // namespace engine
