#pragma once
// The procedural surface patterns of named materials (content/data/surfaces.json): a paint named
// "Sand" gets paved tiles, "Curb" kerb stripes, "Ground" its light and dark patches, whatever
// colour a chapter gives it. A designer styles another material by adding its name to the file:
//
//   "Snow": {"pattern": "ripples", "size": 2.0, "strength": 0.6}
//
// pattern: none, tiles, stones, ripples, stripes, ground; size: units per tile, stone, ripple or
// stripe (above 0); strength: 0 (flat) to 1; secondShade (stripes): the second stripe's colour as a
// factor of the base colour, or second: [r, g, b] for a colour of its own.
#include <string>

#include "engine/render/material.h"

namespace content::models {

// Gives `material` the pattern its name has in the surfaces file (nothing when it has none). A
// damaged file or entry is reported once, naming the file, the surface and the field, and leaves
// the materials flat.
void ApplySurfaceStyle(engine::Material& material);

}  // namespace content::models
