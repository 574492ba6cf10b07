/*
 * Checks a render texture's size on construction and recycles temporary surfaces through one
 * process-wide pool. A texture handed out leaves the pool and returns only through
 * ReleaseTemporary.
 */
#include "engine/render/render_texture.h"

#include <stdexcept>

#include <fmt/format.h>

namespace engine {

namespace {
// Kept small: temporaries are for one-off copies, not per-frame effects.
constexpr std::size_t kPoolLimit = 4;
std::vector<std::shared_ptr<RenderTexture>>& Pool() {
  static std::vector<std::shared_ptr<RenderTexture>> pool;
  return pool;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(width), height_(height), depthBits_(depthBits) {
  if (width < 1 || height < 1)
    throw std::invalid_argument(
        fmt::format("a render texture needs at least 1 x 1 pixels, not {} x {}", width, height));
}

// Only an exact match of size and depth is reused. A reused texture keeps its old pixels and
// filter mode, so set the filter and draw the whole surface before reading it.
std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits) {
  auto& pool = Pool();
  for (auto it = pool.begin(); it != pool.end(); ++it) {
    if ((*it)->Width() == width && (*it)->Height() == height && (*it)->DepthBits() == depthBits) {
      auto found = *it;
      pool.erase(it);
      return found;
    }
  }
  return std::make_shared<RenderTexture>(width, height, depthBits);
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
  if (!texture) return;
  auto& pool = Pool();
  // The front is the longest waiting: a fifth release into a pool of four drops that one.
  if (pool.size() >= kPoolLimit) pool.erase(pool.begin());
  pool.push_back(texture);
}

}  // namespace engine
