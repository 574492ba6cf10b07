#pragma once
// Meshes for the scatter demo, finer than the game's props so they break into many pieces: boxes
// whose faces are grids of small squares, a faceted column and a statue of merged boxes.
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace content {

// A box of `size` units centred on the origin, each face a `cells` x `cells` grid (flat normals).
std::shared_ptr<engine::Mesh> GridBox(glm::vec3 size, int cells);

// An upright column on the origin: `sides` facets around, `rings` bands up its `height`, a
// square base and capital (submesh 1).
std::shared_ptr<engine::Mesh> FluteColumn(float radius, float height, int sides, int rings);

// A standing figure on a plinth, about 2.6 tall with its feet at y 0.5: the stone figure is
// submesh 0, the plinth and the laurel band submesh 1.
std::shared_ptr<engine::Mesh> StatueMesh();

}  // namespace content
