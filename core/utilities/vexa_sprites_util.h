#pragma once
// Pairs a sprite with a colour, for designer lists of tinted sprites.
#include <memory>

#include "engine/render/color.h"

namespace engine {
class Sprite;  // the renderer's sprite (a region of a texture)
}

namespace VX {

class VexaSpritesUtil {
 public:
  VexaSpritesUtil() = delete;

  struct SpriteWithColor {
    std::shared_ptr<engine::Sprite> sprite;
    engine::Color color;
  };
};

}  // namespace VX
