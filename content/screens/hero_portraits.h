#pragma once
// Hero portraits for the hero list: each hero's own model rendered once, head and shoulders, into a
// small texture with a clear background, the first time it is asked for. Without a drawing device
// (headless runs without --render, plain tests) there is nothing to render and the answer is null,
// so the list keeps its coloured icons.
#include <memory>

#include "engine/render/texture2d.h"

namespace content::screens {

inline constexpr int kPortraitPixels = 160;  // on a side

// The portrait of hero `heroKey` (0-5; others give null), or null without a drawing device.
std::shared_ptr<engine::Texture2D> HeroPortrait(int heroKey);

}  // namespace content::screens
