#pragma once
// An axis-aligned rectangle: canvas units or screen pixels, origin at the bottom left, y upward.
#include <algorithm>

#include <glm/glm.hpp>

namespace engine {

struct UiRect {
  glm::vec2 min{0.f};
  glm::vec2 max{0.f};

  glm::vec2 Size() const { return max - min; }
  glm::vec2 Center() const { return (min + max) * 0.5f; }
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  bool Empty() const { return max.x <= min.x || max.y <= min.y; }
  UiRect Intersect(const UiRect& o) const {
    return {glm::max(min, o.min), glm::max(glm::max(min, o.min), glm::min(max, o.max))};
  }
  UiRect Scaled(float factor) const { return {min * factor, max * factor}; }
  friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace engine
