#pragma once
// The order the overlay's quads are drawn in. The UI queues its quads back to front, and a draw
// call can only take a run of quads with one texture and clip: a screen that alternates panels,
// icons and text would cost one call per change of texture. Quads that cover no common pixel can
// be drawn in either order with the same result, so a quad may join an earlier run of its texture
// and clip when nothing queued between overlaps it; quads that overlap keep their order.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/render_device.h"

namespace engine {

class OverlayOrder {
 public:
  // How many runs back a quad looks for one of its texture and clip: enough for a screen's panels,
  // icons and texts, and a bound on the work for long queues.
  static constexpr std::size_t kLookBack = 16;

  struct Run {
    std::uint32_t first = 0, count = 0;  // a range of Order()
  };

  // Works out the order for `quads` (the lists are kept, so a frame allocates nothing once they
  // have grown).
  void Plan(std::span<const OverlayQuad> quads);
  // Indices into the planned quads in drawing order, and the runs that share a texture and clip.
  const std::vector<std::uint32_t>& Order() const { return order_; }
  const std::vector<Run>& Runs() const { return runs_; }

 private:
  struct Batch {
    std::uint32_t head = 0, tail = 0, count = 0;  // a list through next_
    glm::vec2 lo{0.f}, hi{0.f};                   // the box round its quads' pixels
  };
  std::vector<Batch> batches_;
  std::vector<std::uint32_t> next_;
  std::vector<glm::vec4> areas_;  // per quad: its pixels (clipped), min x, min y, max x, max y
  std::vector<std::uint32_t> order_;
  std::vector<Run> runs_;
};

}  // namespace engine
