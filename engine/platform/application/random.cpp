/*
 * Draws numbers from one process-wide Mersenne Twister, seeded with 1 until InitState reseeds it.
 * Floats, integers and vectors all take their bits from Next, so one extra or missing draw
 * anywhere shifts the results that follow.
 */
#include "engine/platform/application/random.h"

#include <cmath>
#include <random>

namespace engine {

namespace {
std::mt19937& Generator() {
  static std::mt19937 generator(1);
  return generator;
}
}  // namespace

void Random::InitState(std::uint32_t seed) {
  Generator().seed(seed);
}

std::uint32_t Random::Next() {
  return static_cast<std::uint32_t>(Generator()());
}

float Random::Value() {
  // 32 random bits over 2^32 - 1 reaches both 0 and 1 exactly.
  return static_cast<float>(static_cast<double>(Next()) / 4294967295.0);
}

float Random::Range(float a, float b) {
  double u = static_cast<double>(Next()) / 4294967295.0;
  return static_cast<float>(a + (static_cast<double>(b) - a) * u);
}

int Random::Range(int a, int b) {
  // An empty range returns without drawing, so the sequence does not advance.
  if (b <= a) return a;
  // Widened before subtracting, because b - a can exceed an int.
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  // Multiply-shift maps 32 random bits onto [0, span) without a modulo's bias towards low values.
  auto offset = static_cast<std::int64_t>((static_cast<std::uint64_t>(Next()) * span) >> 32);
  return static_cast<int>(a + offset);
}

glm::vec3 Random::InsideUnitSphere() {
  while (true) {
    glm::vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

glm::vec3 Random::OnUnitSphere() {
  while (true) {
    glm::vec3 p = InsideUnitSphere();
    float length = glm::length(p);
    // A point almost at the centre is redrawn, as dividing by a length near zero gives no
    // dependable direction.
    if (length > 1e-4f) return p / length;
  }
}

}  // namespace engine
