/*
 * Float comparison, safe normalisation and text formatting for gesture code.
 */
#include "core/input/helpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

bool Helpers::Approximately(float a, float b) {
  const float scale = std::max(std::fabs(a), std::fabs(b));
  // The absolute floor makes two zeros equal; with a tolerance of 0 the strict comparison would
  // fail.
  return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::min() * 8.f);
}

glm::vec2 Helpers::Normalized(glm::vec2 v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : glm::vec2(0.f);
}

std::string Helpers::ToText(glm::vec2 v) {
  return fmt::format("({:.2f}, {:.2f})", v.x, v.y);
}
