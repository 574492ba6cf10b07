#pragma once
// A video clip: a fixed number of frames at a fixed rate, each drawn on demand into a texture.
//
// Our clips are made by code (content/), so a clip holds no pictures: its draw function paints
// frame i into whatever texture the player gives it. Nothing is decoded or stored per frame.
//
//   auto clip = std::make_shared<VideoClip>("Intro", 640, 360, 30.0, 60,
//                                           [](int frame, Texture2D& target) { /* paint */ });
#include <functional>
#include <string>

#include "engine/resources/asset.h"

namespace engine {

class Texture2D;

class VideoClip : public Asset {
 public:
  // Paints frame `frame` (0 .. FrameCount() - 1) over all of `target`, whatever its size; the
  // caller applies the texture. It writes pixels only; it must not keep the texture.
  using DrawFrame = std::function<void(int frame, Texture2D& target)>;

  // width and height: the clip's own size in pixels, the size of the texture a player makes for
  // it (at least 1). frameRate: frames per second (above 0, typically 24 to 60). frameCount: at
  // least 1. draw must not be empty. Bad values are a programming error (std::invalid_argument).
  VideoClip(std::string name, int width, int height, double frameRate, int frameCount, DrawFrame draw);

  int Width() const { return width_; }
  int Height() const { return height_; }
  double FrameRate() const { return frameRate_; }
  int FrameCount() const { return frameCount_; }
  // Seconds from the first frame's start to the last frame's end: FrameCount() / FrameRate().
  double Length() const { return frameCount_ / frameRate_; }

  // The frame shown at `seconds` from the start: 0 before the first frame's end, the last frame
  // from its start on (also past the end).
  int FrameAt(double seconds) const;

  // Paints `frame` into `target` (std::out_of_range when the frame is not in the clip).
  void Draw(int frame, Texture2D& target) const;

 private:
  int width_;
  int height_;
  double frameRate_;
  int frameCount_;
  DrawFrame draw_;
};

}  // namespace engine
