#include "engine/render/overlay_order.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

bool SameRun(const OverlayQuad& a, const OverlayQuad& b) {
  return a.texture == b.texture && std::memcmp(&a.clip, &b.clip, sizeof(RectInt)) == 0;
}

// The pixels a quad can touch: its rectangle, inside its clip when it has one.
glm::vec4 AreaOf(const OverlayQuad& q) {
  glm::vec2 lo = glm::min(q.min, q.max), hi = glm::max(q.min, q.max);
  if (q.clip.width > 0) {
    lo = glm::max(lo, glm::vec2(static_cast<float>(q.clip.x), static_cast<float>(q.clip.y)));
    hi = glm::min(hi, glm::vec2(static_cast<float>(q.clip.x + q.clip.width),
                                static_cast<float>(q.clip.y + std::max(0, q.clip.height))));
  }
  return {lo, hi};
}

// Rectangles that only touch share no pixel: the rasteriser gives an edge's pixels to one side.
bool Overlap(const glm::vec4& a, glm::vec2 lo, glm::vec2 hi) {
  return a.x < hi.x && lo.x < a.z && a.y < hi.y && lo.y < a.w;
}

}  // namespace

void OverlayOrder::Plan(std::span<const OverlayQuad> quads) {
  batches_.clear();
  next_.assign(quads.size(), 0);
  areas_.clear();
  for (const OverlayQuad& q : quads) areas_.push_back(AreaOf(q));
  for (std::uint32_t i = 0; i < quads.size(); ++i) {
    const glm::vec4& area = areas_[i];
    Batch* home = nullptr;
    const std::size_t stop = batches_.size() > kLookBack ? batches_.size() - kLookBack : 0;
    for (std::size_t b = batches_.size(); b-- > stop;) {
      Batch& batch = batches_[b];
      if (SameRun(quads[batch.head], quads[i])) {
        home = &batch;
        break;
      }
      // A later run that covers some of the same pixels must stay drawn after this quad.
      if (!Overlap(area, batch.lo, batch.hi)) continue;
      bool blocked = false;
      for (std::uint32_t q = batch.head, n = 0; n < batch.count && !blocked; q = next_[q], ++n)
        blocked = Overlap(area, glm::vec2(areas_[q]), glm::vec2(areas_[q].z, areas_[q].w));
      if (blocked) break;
    }
    if (home == nullptr) {
      batches_.push_back({i, i, 0, glm::vec2(area), glm::vec2(area.z, area.w)});
      home = &batches_.back();
    } else {
      next_[home->tail] = i;
      home->tail = i;
    }
    ++home->count;
    home->lo = glm::min(home->lo, glm::vec2(area));
    home->hi = glm::max(home->hi, glm::vec2(area.z, area.w));
  }
  order_.clear();
  runs_.clear();
  for (const Batch& batch : batches_) {
    runs_.push_back({static_cast<std::uint32_t>(order_.size()), batch.count});
    for (std::uint32_t q = batch.head, n = 0; n < batch.count; q = next_[q], ++n) order_.push_back(q);
  }
}

}  // namespace engine
