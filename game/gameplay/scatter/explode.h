#pragma once
// Knocks fragments loose: those near a hit point become debris with rigid bodies and fly apart.
#include <glm/glm.hpp>

namespace KrellScatter {

class Explode {
 public:
  // Every collider touching the upright capsule from `hitPoint` to `hitPoint` + up * `height`
  // (radius `radius`, units), nearest first: a fragment ("Krell_7") becomes debris ("KrellDebris_7")
  // with a smaller box (0.4 of its size), a rigid body and a push of 2 from the hit point; debris
  // already loose gets a push of 10. Returns how many fragments were loosened.
  static int Run(glm::vec3 hitPoint, float radius, float height);
};

}  // namespace KrellScatter
