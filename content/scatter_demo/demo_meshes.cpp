/*
 * Generates the demo's prop meshes from flat, subdivided rectangles. Grid is where vertices and
 * indices are added; Box calls it once per face, and the column calls it once per facet. Grids
 * never share vertices, even along a common edge, which keeps the edges hard and the normals flat.
 * Each public function fills its own builder and finishes with Build, which moves the data out, so
 * a builder serves for one mesh.
 */
#include "content/scatter_demo/demo_meshes.h"

#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

namespace content {

namespace {

// Collects faces into one mesh, one index list per submesh.
class MeshBuilder {
 public:
  // A flat quad grid from `origin` along `u` and `v` (full edge vectors), facing u x v.
  void Grid(int submesh, glm::vec3 origin, glm::vec3 u, glm::vec3 v, int cellsU, int cellsV) {
    // The edges must be non-zero and not parallel, or the cross product has no length to
    // normalise. Their order picks the side: +x then +y faces +z.
    const glm::vec3 normal = glm::normalize(glm::cross(u, v));
    // Taken before any vertex is added, so this grid's indices stay right when earlier grids
    // already fill the arrays.
    const auto first = static_cast<std::uint32_t>(positions_.size());
    // Both loops include the far edge, so 4 by 4 cells give 25 vertices. Cell counts must be at
    // least 1, since they are divisors below.
    for (int j = 0; j <= cellsV; ++j)
      for (int i = 0; i <= cellsU; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(cellsU);
        const float b = static_cast<float>(j) / static_cast<float>(cellsV);
        positions_.push_back(origin + u * a + v * b);
        normals_.push_back(normal);
        uv_.emplace_back(a, b);
      }
    auto& out = Indices(submesh);
    auto at = [first, cellsU](int i, int j) {
      return first + static_cast<std::uint32_t>(j * (cellsU + 1) + i);
    };
    // Both triangles of a cell run from u towards v, so their winding agrees with the normal.
    for (int j = 0; j < cellsV; ++j)
      for (int i = 0; i < cellsU; ++i)
        out.insert(out.end(),
                   {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)});
  }

  void Box(int submesh, glm::vec3 centre, glm::vec3 size, int cells) {
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 x(size.x, 0, 0), y(0, size.y, 0), z(0, 0, size.z);
    // The longest edge gets the full cell count and the others a proportional share, never below
    // 1, to keep cells roughly square. The statue's plinth, 1.3 by 0.5 by 1.1 with 4 cells, gets
    // 4, 2 and 3.
    auto n = [cells](float edge, float longest) {
      return std::max(1, static_cast<int>(std::round(cells * edge / longest)));
    };
    const float longest = std::max({size.x, size.y, size.z});
    const int cx = n(size.x, longest), cy = n(size.y, longest), cz = n(size.z, longest);
    const glm::vec3 lo = centre - h;
    // Each pair of edges is ordered so that its cross product points out of the box, here y x x =
    // -z. Swapping a pair, or its cell counts, turns the face inward or stretches its cells.
    Grid(submesh, lo, y, x, cy, cx);      // -z
    Grid(submesh, lo + z, x, y, cx, cy);  // +z
    Grid(submesh, lo, z, y, cz, cy);      // -x
    Grid(submesh, lo + x, y, z, cy, cz);  // +x
    Grid(submesh, lo, x, z, cx, cz);      // -y
    Grid(submesh, lo + y, z, x, cz, cx);  // +y
  }

  std::shared_ptr<engine::Mesh> Build(const char* name) {
    auto mesh = std::make_shared<engine::Mesh>(name);
    mesh->SetVertices(std::move(positions_));
    mesh->SetNormals(std::move(normals_));
    mesh->SetUv(std::move(uv_));
    for (std::size_t s = 0; s < submeshes_.size(); ++s)
      mesh->SetTriangles(std::move(submeshes_[s]), static_cast<int>(s));
    // Comes last because tangents are derived from the positions, normals, UVs and triangles set
    // above.
    mesh->RecalculateTangents();
    return mesh;
  }

 private:
  std::vector<std::uint32_t>& Indices(int submesh) {
    // Growing the list can move its elements, so the returned reference holds only until the next
    // call with a higher submesh.
    if (static_cast<std::size_t>(submesh) >= submeshes_.size())
      submeshes_.resize(static_cast<std::size_t>(submesh) + 1);
    return submeshes_[static_cast<std::size_t>(submesh)];
  }
  std::vector<glm::vec3> positions_, normals_;
  std::vector<glm::vec2> uv_;
  std::vector<std::vector<std::uint32_t>> submeshes_;
};

}  // namespace

std::shared_ptr<engine::Mesh> GridBox(glm::vec3 size, int cells) {
  MeshBuilder b;
  b.Box(0, glm::vec3(0.f), size, cells);
  return b.Build("GridBox");
}

std::shared_ptr<engine::Mesh> FluteColumn(float radius, float height, int sides, int rings) {
  MeshBuilder b;
  const float base = 0.3f;  // height of the base and of the capital
  // The height must be more than 0.6, the base and capital together, for the shaft to have a
  // length; 3.2 leaves 2.6.
  const float shaft = height - 2.f * base;
  for (int s = 0; s < sides; ++s) {
    const float a0 = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(sides);
    const float a1 = glm::two_pi<float>() * static_cast<float>(s + 1) / static_cast<float>(sides);
    const glm::vec3 p0(std::sin(a0) * radius, base, std::cos(a0) * radius);
    const glm::vec3 p1(std::sin(a1) * radius, base, std::cos(a1) * radius);
    // Facing outward: along the facet from p0 to p1, then up.
    b.Grid(0, p0, p1 - p0, glm::vec3(0.f, shaft, 0.f), 1, rings);
  }
  // Wider than the shaft's diameter of 2 radii, so the two blocks cover the shaft's open ends.
  const float square = radius * 2.6f;
  b.Box(1, {0.f, base * 0.5f, 0.f}, {square, base, square}, 3);
  b.Box(1, {0.f, height - base * 0.5f, 0.f}, {square, base, square}, 3);
  return b.Build("Column");
}

std::shared_ptr<engine::Mesh> StatueMesh() {
  MeshBuilder b;
  constexpr int kStone = 0, kTrim = 1;
  // The parts are stacked by hand: the plinth's top at 0.5 is where the legs start, and the legs
  // end at 1.4, slightly inside the body, which starts at 1.35. Moving one part means checking its
  // neighbours.
  b.Box(kTrim, {0.f, 0.25f, 0.f}, {1.3f, 0.5f, 1.1f}, 4);       // plinth
  b.Box(kStone, {-0.18f, 0.95f, 0.f}, {0.26f, 0.9f, 0.3f}, 4);  // legs
  b.Box(kStone, {0.18f, 0.95f, 0.f}, {0.26f, 0.9f, 0.3f}, 4);
  b.Box(kStone, {0.f, 1.75f, 0.f}, {0.75f, 0.8f, 0.4f}, 4);       // body
  b.Box(kStone, {-0.5f, 1.8f, 0.f}, {0.22f, 0.7f, 0.24f}, 3);     // arms
  b.Box(kStone, {0.5f, 2.05f, -0.12f}, {0.22f, 0.7f, 0.24f}, 3);  // raised a little
  b.Box(kStone, {0.f, 2.45f, 0.f}, {0.42f, 0.44f, 0.42f}, 3);     // head
  // Slightly wider than the head (0.46 against 0.42), so its sides stand 0.02 proud instead of
  // lying in the same plane.
  b.Box(kTrim, {0.f, 2.6f, 0.f}, {0.46f, 0.08f, 0.46f}, 3);       // laurel band
  return b.Build("Statue");
}

}  // namespace content
