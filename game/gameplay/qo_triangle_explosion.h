#pragma once
// Bursts its object's mesh into flying triangles: each triangle of each submesh becomes an object
// of its own ("Triangle N", layer "Particle") with the submesh's material, a box collider and a
// rigid body, blown away from near the object's centre and removed 5 to 10 s later. The source's
// renderer goes off, and with `destroy` the source goes 1 s later. Nothing in the game starts it;
// scenes may.
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

class QoTriangleExplosion : public engine::Component {
 public:
  engine::Routine SplitMesh(bool destroy);
};
