#pragma once
// The one shared random generator. Seeded by --seed; headless runs use a fixed seed by default so
// they repeat exactly.
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

class Random {
 public:
  static void InitState(std::uint32_t seed);
  // A float from a to b, both ends included.
  static float Range(float a, float b);
  // An integer from a to b, a included and b excluded; a when b <= a.
  static int Range(int a, int b);
  // A float from 0 to 1, both included.
  static float Value();
  static glm::vec3 InsideUnitSphere();
  static glm::vec3 OnUnitSphere();
  // The next raw 32 bits.
  static std::uint32_t Next();
};

}  // namespace engine
