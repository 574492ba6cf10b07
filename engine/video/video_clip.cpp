#include "engine/video/video_clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {

namespace {
// Frame boundaries fall on multiples of 1 / frameRate; summed frame steps land a hair short of
// them (120 steps of 1/60 s are not exactly 2 s), so a time this close counts as on the boundary.
constexpr double kBoundarySlack = 1e-6;  // in frames
}  // namespace

VideoClip::VideoClip(std::string name, int width, int height, double frameRate, int frameCount,
                     DrawFrame draw)
    : Asset(std::move(name)),
      width_(width),
      height_(height),
      frameRate_(frameRate),
      frameCount_(frameCount),
      draw_(std::move(draw)) {
  if (width < 1 || height < 1)
    throw std::invalid_argument(
        fmt::format("video clip '{}' needs a size of at least 1 x 1, not {} x {}", Name(), width, height));
  if (!(frameRate > 0) || !std::isfinite(frameRate))
    throw std::invalid_argument(
        fmt::format("video clip '{}' needs a frame rate above 0, not {}", Name(), frameRate));
  if (frameCount < 1)
    throw std::invalid_argument(
        fmt::format("video clip '{}' needs at least one frame, not {}", Name(), frameCount));
  if (!draw_) throw std::invalid_argument(fmt::format("video clip '{}' has no draw function", Name()));
}

int VideoClip::FrameAt(double seconds) const {
  const double frames = std::floor(seconds * frameRate_ + kBoundarySlack);
  if (!(frames > 0)) return 0;  // also NaN
  if (frames >= frameCount_ - 1) return frameCount_ - 1;
  return static_cast<int>(frames);
}

void VideoClip::Draw(int frame, Texture2D& target) const {
  if (frame < 0 || frame >= frameCount_)
    throw std::out_of_range(
        fmt::format("video clip '{}' has frames 0 to {}, not {}", Name(), frameCount_ - 1, frame));
  draw_(frame, target);
}

}  // namespace engine
