#pragma once
// The splash clip: a two-second title card, "VORRIN DASH" on the splash colour. A darker bar sweeps
// in across the middle, the title slides in from the left and fades up, a glint runs over it and an
// underline grows; the last frame holds the finished card.
//
// Frames are painted on demand at whatever size the player's texture has; the title's letter
// shapes are rasterised once per texture size, on the first frame painted (never in headless runs,
// which paint nothing).
#include <memory>

#include "engine/render/color.h"
#include "engine/video/video_clip.h"

namespace content {

// A warm orange; the settings asset carries the colour the game really uses.
inline constexpr engine::Color kSplashColor{0.95f, 0.52f, 0.18f, 1.f};

inline constexpr int kSplashClipWidth = 640;   // pixels
inline constexpr int kSplashClipHeight = 360;  // pixels
inline constexpr double kSplashClipFrameRate = 30.0;
inline constexpr int kSplashClipFrameCount = 60;  // 2 s

// A new clip named "SplashClip" whose card background is `background` (its alpha is ignored:
// the card is opaque). The first frame is the plain background.
std::shared_ptr<engine::VideoClip> MakeSplashClip(engine::Color background = kSplashColor);

}  // namespace content
