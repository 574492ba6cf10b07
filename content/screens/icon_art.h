#pragma once
// The screens' icons, drawn in code as shapes (no image files): a gold coin, a gem, a chest and a
// gold chest, the pause and settings glyphs. Each is a square RGBA texture with soft, anti-aliased
// edges and a transparent background, made once and shared by every image that shows it; tint it
// white to show its own colours.
#include <memory>

#include "engine/render/texture2d.h"

namespace content::screens {

enum class IconArt { Coin, Gem, Chest, GoldChest, Pause, Settings };

// The icon's texture (128 x 128 pixels, bilinear, mipmapped for small sizes).
std::shared_ptr<engine::Texture2D> IconTexture(IconArt art);

}  // namespace content::screens
